#pragma once
// Scenes by name, and the lookups and object operations game code uses on the running scene.
//
// A scene is a builder registered under a name ("health", "Welcome", "Main"). Loading replaces
// every object that does not survive loads, at the end of the current frame; the new scene's
// components then wake in execution order. LoadSceneAsync reports progress as it goes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/world.h"

namespace fw::platform {

/// Progress of an asynchronous scene load: `progress` runs 0 … 0.9 while loading, then the
/// scene switches and `isDone` turns true.
struct AsyncLoad {
    std::string scene;
    float progress = 0;
    bool isDone = false;
    int stage = 0;
};

class SceneManager {
  public:
    using Builder = std::function<void()>;
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    /// Adds a scene to the running engine's game (again: replaces it). `templates` are built
    /// ahead during an asynchronous load.
    static void Register(std::string name, Builder build, std::vector<std::string> templates = {});
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();

    /// The same, on this engine's scenes.
    void Add(std::string name, Builder build, std::vector<std::string> templates = {});
    bool Has(std::string_view name) const { return scenes_.count(name) > 0; }

    /// Replaces the scene at the end of this frame. Unknown names are logged and ignored.
    void LoadScene(const std::string& name);
    /// Replaces the scene now (outside callbacks: app start and tests).
    bool LoadSceneNow(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return active_; }
    /// A scene load was asked for and has not switched yet.
    bool isLoading() const { return !pending_.empty() || async_ != nullptr; }
    /// Called after every load with the new scene's name.
    void AddLoadedListener(std::function<void(const std::string&)> listener);

    /// The engine calls this at the end of each frame.
    void ProcessPending();
    /// True from a load at the end of the current frame until the next frame: the new scene has
    /// not run its first frame yet, so there is nothing of it worth drawing.
    bool loadedAtFrameEnd() const;

  private:
    struct Definition {
        Builder build;
        std::vector<std::string> templates;
    };
    void Switch(const std::string& name);
    Engine& engine_;
    std::map<std::string, Definition, std::less<>> scenes_;
    std::string active_;
    std::string pending_;
    std::shared_ptr<AsyncLoad> async_;
    std::vector<std::function<void(const std::string&)>> listeners_;
    std::uint64_t frameEndLoad_ = 0;  ///< the frame whose end last loaded a scene; 0: none
};

// --- the running scene, for game code ---
/// Object by path (hidden objects included); null when absent.
GameObject* Find(std::string_view path);
/// Object by path; throws MissingObject naming the path when absent.
GameObject& Require(std::string_view path);
/// First active object with the tag, in hierarchy order; null when none.
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindAllWithTag(std::string_view tag);
template <typename T>
T* FindComponent() {
    return Engine::Current().scene().FindComponent<T>();
}
template <typename T>
std::vector<T*> FindAllComponents() {
    return Engine::Current().scene().FindAllComponents<T>();
}
/// A new object in the running scene.
GameObject& NewObject(std::string name, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject& object);
SceneManager& Scenes();
Input& GetInput();
Application& App();

}  // namespace fw::platform
