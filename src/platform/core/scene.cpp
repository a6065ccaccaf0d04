/*
 * Registers scenes and switches between them, and offers free functions that forward to the
 * running engine's scene, input and application. LoadScene and LoadSceneAsync only record a
 * request, which ProcessPending carries out later, while LoadSceneNow switches inside the call.
 * All three end in Switch, which tears down the old scene, runs the builder and tells the engine's
 * systems and the listeners.
 */
#include "platform/core/scene.h"

#include <cassert>

#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/engine_internal.h"
#include "platform/core/input.h"
#include "platform/core/resources.h"

namespace fw::platform {

void SceneManager::Register(std::string name, Builder build, std::vector<std::string> templates) {
    Engine::Current().scenes().Add(std::move(name), std::move(build), std::move(templates));
}

bool SceneManager::Exists(std::string_view name) {
    return Engine::Current().scenes().Has(name);
}

std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> names;
    for (const auto& [name, def] : Engine::Current().scenes().scenes_) names.push_back(name);
    return names;
}

void SceneManager::Add(std::string name, Builder build, std::vector<std::string> templates) {
    assert(build && "a scene needs a builder");
    scenes_[std::move(name)] = {std::move(build), std::move(templates)};
}

void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        LogError("there is no scene \"{}\"", name);
        return;
    }
    // Only the name is kept, so a second request made before ProcessPending runs replaces the
    // first.
    pending_ = name;
}

// True means the scene exists and the switch ran; a builder's exception is caught in Switch and
// doesn't change the result.
bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!Has(name)) {
        LogError("there is no scene \"{}\"", name);
        return false;
    }
    Switch(name);
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<AsyncLoad>();
    load->scene = name;
    if (!Has(name)) {
        LogError("there is no scene \"{}\"", name);
        // Marked done so that a caller polling the handle doesn't wait forever for a scene that
        // can't load.
        load->isDone = true;
        return load;
    }
    async_ = load;
    return load;
}

void SceneManager::AddLoadedListener(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
}

bool SceneManager::loadedAtFrameEnd() const {
    // 0 stands for no such load yet. LoadSceneNow leaves this mark alone; only loads made by
    // ProcessPending set it.
    return frameEndLoad_ != 0 && frameEndLoad_ == engine_.time().frameCount;
}

void SceneManager::ProcessPending() {
    if (!pending_.empty()) {
        // Emptied before the switch, so a LoadScene call made by the new scene's builder or a
        // listener is kept for the next ProcessPending.
        const std::string name = std::exchange(pending_, {});
        // A plain load wins over an asynchronous one in progress, which is dropped.
        async_.reset();
        frameEndLoad_ = engine_.time().frameCount;
        Switch(name);
        return;
    }
    if (!async_) return;
    // One stage a frame: build the templates the scene uses, one after another, then switch.
    // The last stage holds at 0.9 for a frame, so whoever polls the load sees it ready.
    AsyncLoad& load = *async_;
    // A copy: building a template may register scenes.
    const std::vector<std::string> templates = scenes_.find(load.scene)->second.templates;
    const int count = static_cast<int>(templates.size());
    if (load.stage <= count) {
        if (load.stage < count) Resources::Load(templates[static_cast<std::size_t>(load.stage)]);
        ++load.stage;
        // With two templates, starting from stage 0, three calls bring progress to 0.3, 0.6 and
        // 0.9; the third builds nothing, and the fourth makes the switch. A scene without
        // templates reaches 0.9 on the first call.
        load.progress = 0.9f * static_cast<float>(load.stage) / static_cast<float>(count + 1);
        return;
    }
    // Takes the load out of the member first: the handle stays alive through the switch, and a new
    // asynchronous load started meanwhile isn't overwritten.
    auto keep = std::move(async_);
    async_.reset();
    keep->progress = 0.9f;
    // Set before the switch, so code running during it already sees loadedAtFrameEnd as true.
    frameEndLoad_ = engine_.time().frameCount;
    Switch(keep->scene);
    keep->progress = 1.f;
    keep->isDone = true;
}

// The name must be registered, since the lookup isn't checked here; the load functions verify it
// beforehand.
void SceneManager::Switch(const std::string& name) {
    // A copy: the builder may register scenes, this one too.
    const Definition def = scenes_.find(name)->second;
    World& world = engine_.scene();
    // Comes before the old objects are destroyed, so systems can still reach them. It also clears
    // the log of missing objects before the new builder runs.
    EngineInternals::NotifySceneUnloading(engine_);
    world.DestroyNonPersistent();
    engine_.time().timeSinceLevelLoad = 0;
    active_ = name;
    world.BeginLoad();
    try {
        def.build();
    } catch (const std::exception& e) {
        // A failed build isn't rolled back: the scene stays active with whatever was made so far,
        // and EndLoad and the notifications still follow.
        LogError("building scene \"{}\" failed: {}", name, e.what());
    }
    world.EndLoad();
    EngineInternals::NotifySceneLoaded(engine_);
    // Listeners run last, after the engine's systems have heard of the new scene.
    for (auto& l : listeners_) l(name);
}

// Searches the running engine's active world; like the other shortcuts below that use
// Engine::Current, it needs an engine.
GameObject* Find(std::string_view path) {
    return Engine::Current().scene().Find(path);
}
GameObject& Require(std::string_view path) {
    return Engine::Current().scene().Require(path);
}
GameObject* FindWithTag(std::string_view tag) {
    return Engine::Current().scene().FindWithTag(tag);
}
std::vector<GameObject*> FindAllWithTag(std::string_view tag) {
    return Engine::Current().scene().FindAllWithTag(tag);
}
GameObject& NewObject(std::string name, Transform* parent) {
    return Engine::Current().scene().Create(std::move(name), parent);
}
GameObject& Instantiate(const GameObject& source, Transform* parent) {
    return Engine::Current().scene().Instantiate(source, parent);
}
GameObject& Instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    return Engine::Current().scene().Instantiate(source, position, rotation, parent);
}
void Destroy(GameObject* object) {
    // Goes through the object's own world rather than the current scene, so it also works for
    // objects in the template world. Null is ignored.
    if (object) object->world().Destroy(*object);
}
void Destroy(Component* component) {
    if (component) component->gameObject().world().Destroy(*component);
}
void DontDestroyOnLoad(GameObject& object) {
    object.world().MarkPersistent(object);
}
SceneManager& Scenes() {
    return Engine::Current().scenes();
}
Input& GetInput() {
    return Engine::Current().input();
}
Application& App() {
    return Engine::Current().app();
}

}  // namespace fw::platform
