/*
 * Finds scene objects by path and reports the ones that are missing, each combination of path and
 * complaint once per scene. The optional finders log a warning and return null, while the required
 * ones go through FailRequired and don't return on a miss. What has already been said is kept in a
 * system attached to the running engine, which empties it when a scene unloads.
 */
#include "platform/core/lookup.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace fw::platform {
namespace {

// What this engine has already said is missing. It forgets at every scene load: a new scene may
// lack other things, and says so once more.
class MissingObjectLog final : public EngineSystem {
  public:
    // The insert succeeds only for a key not yet in the set, which is what makes the first report
    // the only one.
    bool Add(std::string key) { return said_.insert(std::move(key)).second; }
    void SceneUnloading(Engine&) override { said_.clear(); }

  private:
    std::unordered_set<std::string> said_;
};

// Creates the log on first use. It has to be an engine system to receive SceneUnloading, and the
// engine owns it from then on; the raw pointer is taken before ownership moves.
MissingObjectLog* LogOf(Engine* engine) {
    if (!engine) return nullptr;
    if (auto* log = engine->GetSystem<MissingObjectLog>()) return log;
    auto log = std::make_unique<MissingObjectLog>();
    MissingObjectLog* ref = log.get();
    engine->AddSystem(std::move(log));
    return ref;
}

// True the first time `path` is said to be missing `what` in this scene.
bool FirstTimeInScene(std::string_view path, std::string_view what) {
    MissingObjectLog* log = LogOf(Engine::CurrentOrNull());
    std::string key(path);
    // The separator keeps the two parts apart: without it, "ab" with "c" and "a" with "bc" would
    // share one key.
    key += '\n';
    key += what;
    // With no engine running there is nowhere to remember, so every report counts as the first.
    return !log || log->Add(std::move(key));
}

}  // namespace

GameObject* Child(GameObject* parent, std::string_view relative) {
    if (!parent) return nullptr;
    Transform* t = parent->transform().Find(relative);
    return t ? &t->gameObject() : nullptr;
}

void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

bool ReportMissingOnce(std::string_view path, std::string_view what) {
    if (!FirstTimeInScene(path, what)) return false;
    LogWarning("\"{}\" {}", path, what);
    return true;
}

void ReportRequiredMissing(std::string_view path, std::string_view what) {
    if (FirstTimeInScene(path, what)) LogError("\"{}\" {}, which the scene must have", path, what);
    // Stands outside the first-time check, so a repeated miss still stops a debug build although
    // it isn't logged again.
    assert(!"a scene object the game relies on is missing");
}

[[noreturn]] void FailRequired(std::string_view path, std::string_view what) {
    ReportRequiredMissing(path, what);
    // Reached only where assertions are compiled out.
    throw MissingObject("\"" + std::string(path) + "\" " + std::string(what));
}

std::string LacksComponent(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails.
    std::string what = std::string("has no ") + (status == 0 && readable ? readable : type.name());
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts null.
    std::free(readable);
    return what;
}

GameObject* FindOptional(std::string_view path) {
    GameObject* o = Find(path);
    if (!o) ReportMissingOnce(path, "is not in the scene");
    return o;
}

GameObject* OptionalChild(GameObject* parent, std::string_view relative) {
    if (!parent) return nullptr;
    GameObject* o = Child(parent, relative);
    if (!o) ReportMissingOnce(parent->Path() + "/" + std::string(relative), "is not in the scene");
    return o;
}

GameObject& FindRequired(std::string_view path) {
    if (GameObject* o = Find(path)) return *o;
    // No return is needed after this, because FailRequired never comes back.
    FailRequired(path, "is not in the scene");
}

GameObject& RequiredChild(GameObject& parent, std::string_view relative) {
    if (GameObject* o = Child(&parent, relative)) return *o;
    FailRequired(parent.Path() + "/" + std::string(relative), "is not in the scene");
}

}  // namespace fw::platform
