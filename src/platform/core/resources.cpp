#include "platform/core/resources.h"

#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/base/log.h"
#include "platform/core/world.h"

#ifndef FW_DEFAULT_ASSETS_DIR
#define FW_DEFAULT_ASSETS_DIR "assets"
#endif

namespace fw::platform {
namespace {
struct Library {
    std::map<std::string, Resources::TemplateBuilder, std::less<>> builders;
    std::map<std::string, Ref<GameObject>, std::less<>> built;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> cache;
    std::map<std::string, std::string, std::less<>> texts;
    std::filesystem::path assets;
};
Library& Lib() {
    static Library lib;
    return lib;
}
}  // namespace

std::map<Resources::Key, std::function<std::shared_ptr<void>()>, std::less<>>& Resources::Factories() {
    static std::map<Key, std::function<std::shared_ptr<void>()>, std::less<>> factories;
    return factories;
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    Lib().built.erase(path);
    Lib().builders[std::move(path)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) { return Lib().builders.count(path) > 0; }

GameObject* Resources::Load(std::string_view path) {
    Library& lib = Lib();
    if (auto it = lib.built.find(path); it != lib.built.end())
        if (GameObject* root = it->second.get()) return root;
    auto b = lib.builders.find(path);
    if (b == lib.builders.end()) return nullptr;
    const auto slash = path.rfind('/');
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    GameObject& root = Engine::Current().templates().Create(name);
    try {
        b->second(root);
    } catch (const std::exception& e) {
        LogError("building template \"{}\" failed: {}", path, e.what());
        Engine::Current().templates().Destroy(root);
        return nullptr;
    }
    lib.built[std::string(path)] = Ref<GameObject>(&root);
    return &root;
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, std::string_view path) {
    Library& lib = Lib();
    const auto key = std::make_pair(type, std::string(path));
    if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;
    auto f = Factories().find(key);
    if (f == Factories().end()) return nullptr;
    auto asset = f->second();
    if (asset) lib.cache[key] = asset;
    return asset;
}

void Resources::RegisterText(std::string path, std::string text) { Lib().texts[std::move(path)] = std::move(text); }

void Resources::SetAssetsDirectory(std::filesystem::path dir) { Lib().assets = std::move(dir); }

const std::filesystem::path& Resources::AssetsDirectory() {
    Library& lib = Lib();
    if (lib.assets.empty()) {
        if (const char* env = std::getenv("FIFTHWHEEL_ASSETS"); env && *env)
            lib.assets = env;
        else
            lib.assets = FW_DEFAULT_ASSETS_DIR;
    }
    return lib.assets;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (auto it = Lib().texts.find(path); it != Lib().texts.end()) return it->second;
    const auto file = AssetsDirectory() / (std::string(path) + ".txt");
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Resources::UnloadUnusedAssets() {
    auto& cache = Lib().cache;
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
}

void Resources::ClearCaches() {
    Lib().cache.clear();
    Lib().built.clear();
}

}  // namespace fw::platform
