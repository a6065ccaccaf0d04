#pragma once
// Resources by path. A template ("Truck/Renault", "ParkSpot") is an object tree made by a
// builder the first time it is asked for and kept asleep in the template library; Instantiate
// copies it into the scene. Assets (textures, sprites, clips …) are shared objects made by a
// factory and cached. Text resources come from the assets folder ("lang/zh" → assets/lang/zh.txt).
// Every call works on the running engine's library: registrations, caches and settings are the
// engine's and go with it.

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/game_object.h"

namespace fw::platform {

class World;

class Resources {
  public:
    using TemplateBuilder = std::function<void(GameObject& root)>;

    /// Makes `path` name a template; the builder fills a root already named after the path's last
    /// part. Registering a path again replaces it.
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    /// The template's root (built on first use), or null when no template has that path.
    static GameObject* Load(std::string_view path);

    template <typename T>
    static void RegisterAsset(std::string path, std::function<std::shared_ptr<T>()> factory) {
        Factories()[{std::type_index(typeid(T)), std::move(path)}] =
            [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
    }
    /// A shared asset of type T, made on first use; null when unknown.
    template <typename T>
    static std::shared_ptr<T> LoadAsset(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAny(std::type_index(typeid(T)), path));
    }

    /// The text of a text resource: a registered text, else the file assets/<path>.txt.
    static std::optional<std::string> LoadText(std::string_view path);
    static void RegisterText(std::string path, std::string text);
    /// Where text resources are read from (a setting; defaults to the build's assets folder).
    static void SetAssetsDirectory(std::filesystem::path dir);
    static const std::filesystem::path& AssetsDirectory();

    /// Releases cached assets nothing else holds.
    static void UnloadUnusedAssets();
    /// Forgets every cached asset and built template; registrations stay.
    static void ClearCaches();

  private:
    using Key = std::pair<std::type_index, std::string>;
    /// The running engine's asset factories.
    static std::map<Key, std::function<std::shared_ptr<void>()>, std::less<>>& Factories();
    static std::shared_ptr<void> LoadAny(std::type_index type, std::string_view path);
};

}  // namespace fw::platform
