/*
 * Keeps templates, shared assets and texts by path in a library stored with the running engine.
 * Registration only records a builder or factory; the first load runs it and remembers the result.
 * Templates are remembered through weak Refs into the engine's template world, whereas cached
 * assets are held by shared ownership.
 */
#include "platform/core/resources.h"

#include <cassert>
#include <fstream>
#include <sstream>

#include "platform/base/bounded_file.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"

#ifndef FW_DEFAULT_ASSETS_DIR
#define FW_DEFAULT_ASSETS_DIR "assets"
#endif

namespace fw::platform {
namespace {

// The running engine's library: kept in the engine's state store.
struct ResourceLibrary {
    using Key = std::pair<std::type_index, std::string>;
    std::map<std::string, Resources::TemplateBuilder, std::less<>> builders;
    std::map<std::string, Ref<GameObject>, std::less<>> built;
    std::map<Key, std::function<std::shared_ptr<void>()>, std::less<>> factories;
    // Keyed by type as well as path, so one path can name assets of different types.
    std::map<Key, std::shared_ptr<void>, std::less<>> cache;
    std::map<std::string, std::string, std::less<>> texts;
    std::filesystem::path assets;
};

// Needs a running engine. The library belongs to that engine's state, so nothing registered here
// carries over to another engine.
ResourceLibrary& Lib() {
    return Engine::Current().State<ResourceLibrary>();
}
}  // namespace

std::map<Resources::Key, std::function<std::shared_ptr<void>()>, std::less<>>&
Resources::Factories() {
    return Lib().factories;
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    assert(builder && "a template needs a builder");
    ResourceLibrary& lib = Lib();
    // Forgets the tree built by the previous builder, so the next Load runs the new one. This must
    // come before the path is moved from on the next line.
    lib.built.erase(path);
    lib.builders[std::move(path)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) {
    return Lib().builders.count(path) > 0;
}

GameObject* Resources::Load(std::string_view path) {
    ResourceLibrary& lib = Lib();
    // The Ref reads null once the template's root has been destroyed; the code then falls through
    // and builds it again.
    if (auto it = lib.built.find(path); it != lib.built.end())
        if (GameObject* root = it->second.get()) return root;
    auto b = lib.builders.find(path);
    if (b == lib.builders.end()) return nullptr;
    const auto slash = path.rfind('/');
    // The root is named after the last part: "Truck/Renault" gives "Renault", and a path without a
    // slash is used whole.
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    World& templates = Engine::Current().templates();
    GameObject& root = templates.Create(name);
    // A copy: the builder may register templates, this one too.
    const TemplateBuilder build = b->second;
    try {
        build(root);
    } catch (const std::exception& e) {
        LogError("building template \"{}\" failed: {}", path, e.what());
        // Removes the half-built tree. Nothing has been recorded in built yet, so the next Load
        // tries the builder again.
        templates.Destroy(root);
        return nullptr;
    }
    lib.built[std::string(path)] = Ref<GameObject>(&root);
    return &root;
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, std::string_view path) {
    ResourceLibrary& lib = Lib();
    const auto key = std::make_pair(type, std::string(path));
    if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;
    auto f = lib.factories.find(key);
    if (f == lib.factories.end()) return nullptr;
    auto asset = f->second();
    // A null result isn't cached, so the factory is asked again on the next load.
    if (asset) lib.cache[key] = asset;
    return asset;
}

void Resources::RegisterText(std::string path, std::string text) {
    Lib().texts[std::move(path)] = std::move(text);
}

void Resources::SetAssetsDirectory(std::filesystem::path dir) {
    Lib().assets = std::move(dir);
}

const std::filesystem::path& Resources::AssetsDirectory() {
    ResourceLibrary& lib = Lib();
    // Resolved on first use and then kept: a directory that was set wins, then a non-empty
    // environment variable, then the build's default. Later changes to the variable have no effect
    // unless the directory is set to an empty path.
    if (lib.assets.empty()) {
        if (const char* env = std::getenv("FIFTHWHEEL_ASSETS"); env && *env)
            lib.assets = env;
        else
            lib.assets = FW_DEFAULT_ASSETS_DIR;
    }
    return lib.assets;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    ResourceLibrary& lib = Lib();
    // A registered text hides the file of the same name. Text read from a file isn't cached, so
    // each call reads it again.
    if (auto it = lib.texts.find(path); it != lib.texts.end()) return it->second;
    const auto file = AssetsDirectory() / (std::string(path) + ".txt");
    // Text resources are dictionaries and tables of a few kilobytes.
    constexpr std::size_t kMaxTextBytes = 4u << 20;
    BoundedRead read = ReadBoundedFile(file, kMaxTextBytes);
    // An absent file is an ordinary answer and stays silent; any other read failure is logged.
    if (read.missing) return std::nullopt;
    if (!read.ok()) {
        LogError("the text resource {} {}; it is not used", file.string(), read.error);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

void Resources::UnloadUnusedAssets() {
    auto& cache = Lib().cache;
    // A count of 1 means only the cache holds the asset. Erasing yields the next iterator, which
    // keeps the loop valid.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
}

void Resources::ClearCaches() {
    ResourceLibrary& lib = Lib();
    lib.cache.clear();
    // Drops only the Refs; the template objects themselves aren't destroyed here.
    lib.built.clear();
}

}  // namespace fw::platform
