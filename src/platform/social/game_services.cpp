#include "platform/social/game_services.h"

#include <cassert>

namespace fw::platform {
namespace {

// The engine's one set of game services.
struct GameServicesSlot {
    std::unique_ptr<GameServices> services;
};

class GameServicesSystem final : public EngineSystem {
  public:
    // Early, so an answer's effects are seen by the whole frame.
    int Order() const override { return -900; }
    void BeginFrame(Engine& engine) override {
        if (GameServices* services = GameServicesOf(engine)) services->DeliverAnswers();
    }
};

}  // namespace

void GameServices::Post(std::function<void()> answer) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(answer));
}

void GameServices::DeliverAnswers() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(queueMutex_);
        due.swap(queue_);
    }
    // An answer that asks again queues for the next frame, so a retry loop cannot spin here.
    for (auto& answer : due)
        if (answer) answer();
}

GameServices& InstallGameServices(Engine& engine, std::unique_ptr<GameServices> services) {
    assert(services);
    GameServicesSlot& slot = engine.State<GameServicesSlot>();
    if (!engine.GetSystem<GameServicesSystem>())
        engine.AddSystem(std::make_unique<GameServicesSystem>());
    slot.services = std::move(services);
    return *slot.services;
}

GameServices* GameServicesOf(const Engine& engine) {
    const GameServicesSlot* slot = engine.FindState<GameServicesSlot>();
    return slot ? slot->services.get() : nullptr;
}

GameServices* CurrentGameServices() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? GameServicesOf(*engine) : nullptr;
}

}  // namespace fw::platform
