// The Android host activity: calls the activity's Java methods by name through JNI, and takes the
// host's messages from the Java side. Not built by this project's CMake (its globs do not reach
// this folder): the Android build compiles it with the NDK next to SDL's Android glue, and its
// start-up installs it with InstallHostActivity(engine, MakeAndroidHostActivity()).
//
// The Java side the host must provide (the package and class names are this contract):
//
//   package org.fifthwheel.game;
//   public final class HostBridge {
//       // A message for the scene object named `object`; safe from any thread.
//       public static native void sendMessage(String object, String method, String argument);
//   }
//
// and on the activity, every method the app calls by name, taking nothing, an int or a String and
// answering a String, an int, a boolean or nothing.

#include <jni.h>

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/base/log.h"
#include "platform/host/host_activity.h"

namespace fw::platform {
namespace {

class AndroidHostActivity;

// The host the Java side posts to; messages that arrive while there is none are dropped.
std::mutex g_hostMutex;
AndroidHostActivity* g_host = nullptr;

std::string ToString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The JNI type letter of an argument, for method signatures.
std::string ArgumentSignature(const HostArgument& arg) {
    if (std::holds_alternative<int>(arg)) return "I";
    if (std::holds_alternative<std::string>(arg)) return "Ljava/lang/String;";
    return {};
}

// A call on the current activity, with its local references released on every path.
class ActivityCall {
  public:
    ActivityCall(std::string_view method, const HostArgument& arg, const char* returnType)
        : arg_(arg) {
        env_ = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!env_) return;
        activity_ = static_cast<jobject>(SDL_AndroidGetActivity());
        if (!activity_) return;
        jclass cls = env_->GetObjectClass(activity_);
        const std::string signature = "(" + ArgumentSignature(arg) + ")" + returnType;
        id_ = env_->GetMethodID(cls, std::string(method).c_str(), signature.c_str());
        env_->DeleteLocalRef(cls);
        if (!id_ || Failed()) {
            id_ = nullptr;
            LogWarning("host activity has no method {}{}", method, signature);
        }
        if (const std::string* s = std::get_if<std::string>(&arg))
            text_ = env_->NewStringUTF(s->c_str());
    }
    ~ActivityCall() {
        if (!env_) return;
        if (text_) env_->DeleteLocalRef(text_);
        if (activity_) env_->DeleteLocalRef(activity_);
    }
    ActivityCall(const ActivityCall&) = delete;
    ActivityCall& operator=(const ActivityCall&) = delete;

    bool ready() const { return id_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jobject activity() const { return activity_; }
    jmethodID id() const { return id_; }
    /// The argument as a JNI value.
    jvalue value() const {
        jvalue v{};
        if (const int* i = std::get_if<int>(&arg_)) v.i = *i;
        if (text_) v.l = text_;
        return v;
    }
    /// A Java exception was thrown: cleared and logged.
    bool Failed() const {
        if (!env_->ExceptionCheck()) return false;
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        return true;
    }

  private:
    const HostArgument& arg_;
    JNIEnv* env_ = nullptr;
    jobject activity_ = nullptr;
    jmethodID id_ = nullptr;
    jstring text_ = nullptr;
};

class AndroidHostActivity final : public HostActivity {
  public:
    AndroidHostActivity() {
        std::lock_guard lock(g_hostMutex);
        g_host = this;
    }
    ~AndroidHostActivity() override {
        std::lock_guard lock(g_hostMutex);
        if (g_host == this) g_host = nullptr;
    }

    bool present() const override { return true; }

    std::optional<std::string> CallText(std::string_view method, const HostArgument& arg) override {
        ActivityCall call(method, arg, "Ljava/lang/String;");
        if (!call.ready()) return std::nullopt;
        const jvalue v = call.value();
        auto result =
            static_cast<jstring>(call.env()->CallObjectMethodA(call.activity(), call.id(), &v));
        if (call.Failed()) return std::nullopt;
        std::string text = ToString(call.env(), result);
        if (result) call.env()->DeleteLocalRef(result);
        return text;
    }

    std::optional<int> CallInt(std::string_view method, const HostArgument& arg) override {
        ActivityCall call(method, arg, "I");
        if (!call.ready()) return std::nullopt;
        const jvalue v = call.value();
        const jint result = call.env()->CallIntMethodA(call.activity(), call.id(), &v);
        if (call.Failed()) return std::nullopt;
        return static_cast<int>(result);
    }

    std::optional<bool> CallBool(std::string_view method, const HostArgument& arg) override {
        ActivityCall call(method, arg, "Z");
        if (!call.ready()) return std::nullopt;
        const jvalue v = call.value();
        const jboolean result = call.env()->CallBooleanMethodA(call.activity(), call.id(), &v);
        if (call.Failed()) return std::nullopt;
        return result == JNI_TRUE;
    }

    bool Call(std::string_view method, const HostArgument& arg) override {
        ActivityCall call(method, arg, "V");
        if (!call.ready()) return false;
        const jvalue v = call.value();
        call.env()->CallVoidMethodA(call.activity(), call.id(), &v);
        return !call.Failed();
    }
};

}  // namespace

std::unique_ptr<HostActivity> MakeAndroidHostActivity() {
    return std::make_unique<AndroidHostActivity>();
}

}  // namespace fw::platform

extern "C" JNIEXPORT void JNICALL Java_org_fifthwheel_game_HostBridge_sendMessage(
    JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    using namespace fw::platform;
    std::string o = ToString(env, object), m = ToString(env, method), a = ToString(env, argument);
    std::lock_guard lock(g_hostMutex);
    if (g_host)
        g_host->PostMessage(std::move(o), std::move(m), std::move(a));
    else
        LogWarning("host message {} for \"{}\" arrived with no game running", m, o);
}
