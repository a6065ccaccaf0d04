#pragma once
// What the engine tests share: a headless engine per test with the log captured, a probe that
// writes down the lifecycle callbacks it receives, and a hook whose callbacks are set by the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace fw::platform::test {

inline constexpr float kFrame = 1.f / 60;

/// Lines written by probes and hooks, in call order.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    /// The lines so far; the journal starts empty again.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

/// Position of `line` in `lines`, or -1.
inline int IndexOf(const std::vector<std::string>& lines, std::string_view line) {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

/// Writes "<label>.<callback>" for every lifecycle callback. Per-frame callbacks are counted;
/// only the first Update is written, so the journal shows whether Start came before it.
class Probe : public ComponentOf<Probe> {
  public:
    Probe(Journal& journal, std::string label, int order = 0)
        : journal_(&journal), label_(std::move(label)), order_(order) {}
    /// A copy (Instantiate) starts with its own counts.
    Probe(const Probe& other)
        : ComponentOf<Probe>(other),
          journal_(other.journal_),
          label_(other.label_),
          order_(other.order_) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (updates++ == 0) Note("FirstUpdate");
    }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

    int updates = 0;
    int lateUpdates = 0;
    int fixedUpdates = 0;

  private:
    void Note(const char* what) { journal_->Add(label_ + "." + what); }
    Journal* journal_;
    std::string label_;
    int order_;
};

/// A component whose callbacks the test supplies (plain lambdas, never coroutines).
class Hook : public ComponentOf<Hook> {
  public:
    using Call = std::function<void(Hook&)>;
    Call awake, start, update, lateUpdate, fixedUpdate, onEnable, onDisable, onDestroy;
    std::function<bool(Hook&, std::string_view)> message;
    int order = 0;

    int ExecutionOrder() const override { return order; }
    void Awake() override { Run(awake); }
    void Start() override { Run(start); }
    void Update() override { Run(update); }
    void LateUpdate() override { Run(lateUpdate); }
    void FixedUpdate() override { Run(fixedUpdate); }
    void OnEnable() override { Run(onEnable); }
    void OnDisable() override { Run(onDisable); }
    void OnDestroy() override { Run(onDestroy); }
    bool OnMessage(std::string_view method, std::string_view) override {
        return message ? message(*this, method) : false;
    }

  private:
    void Run(const Call& call) {
        if (call) call(*this);
    }
};

/// A fresh headless engine for each test; errors and warnings land in `logged`.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        SetLogSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) logged.emplace_back(text);
        });
    }
    ~EngineTest() override { SetLogSink({}); }

    void Frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(seconds);
    }
    /// Logged lines that contain every one of `parts`.
    int LoggedWith(std::initializer_list<std::string_view> parts) const {
        return static_cast<int>(
            std::count_if(logged.begin(), logged.end(), [&](const std::string& l) {
                return std::all_of(parts.begin(), parts.end(), [&](std::string_view p) {
                    return l.find(p) != std::string::npos;
                });
            }));
    }

    // Declared before the engine: the engine's teardown still writes to them.
    Journal journal;
    std::vector<std::string> logged;
    Engine engine;
};

}  // namespace fw::platform::test
