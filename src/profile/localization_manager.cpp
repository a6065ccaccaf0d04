/*
 * Loads two text dictionaries and answers lookups from the one that fits the current language. The
 * manager and the channel query live in the running engine's state. The query matters on the first
 * GetInstance with no stored language, so it has to be set before that call. Changes of language
 * go through setLang, which keeps memory and store in step.
 */
#include "profile/localization_manager.h"

#include <memory>

#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

namespace fw {
namespace {
// The running engine's dictionaries and channel: a new engine reads them afresh.
struct Localization {
    std::unique_ptr<LocalizationManager> manager;
    std::function<std::string()> channelQuery;
};
Localization& Current() {
    return platform::Engine::Current().State<Localization>();
}

LocalizationManager::Dictionary Load(std::string_view resource) {
    const auto text = platform::Resources::LoadText(resource);
    if (!text) {
        platform::LogError("dictionary \"{}\" is missing: its labels stay empty", resource);
        return {};
    }
    return LocalizationManager::Parse(*text, resource);
}
}  // namespace

LocalizationManager& LocalizationManager::GetInstance() {
    Localization& l = Current();
    if (!l.manager) {
        // Built with new because the constructor is private and out of reach for std::make_unique.
        l.manager.reset(new LocalizationManager());
        const std::string channel = l.channelQuery ? l.channelQuery() : std::string("none");
        // A stored choice wins over the channel, which is used just to fill an absent entry.
        if (!platform::PlainPrefs::HasKey(Prefs::kLang))
            platform::PlainPrefs::SetString(Prefs::kLang,
                                            channel == "overseas" ? english : chinese);
        l.manager->setLang(platform::PlainPrefs::GetString(Prefs::kLang));
    }
    return *l.manager;
}

void LocalizationManager::SetChannelQuery(std::function<std::string()> query) {
    Current().channelQuery = std::move(query);
}

void LocalizationManager::Release() {
    // Without an engine there is nothing to forget, so the call does nothing. The channel query is
    // kept.
    if (platform::Engine* engine = platform::Engine::CurrentOrNull())
        engine->State<Localization>().manager.reset();
}

LocalizationManager::LocalizationManager() : dic1_(Load("lang/zh")), dic2_(Load("lang/en")) {}

void LocalizationManager::setLang(std::string_view lan) {
    language_ = lan;
    platform::PlainPrefs::SetString(Prefs::kLang, lan);
}

const std::string& LocalizationManager::GetValue(std::string_view key) {
    // Static, so the returned reference outlives the call.
    static const std::string kNone;
    const Dictionary& dic = language_ == chinese ? dic1_ : dic2_;
    if (auto it = dic.find(key); it != dic.end()) return it->second;
    // The language is part of the entry, so a key absent from both dictionaries is logged once for
    // each, as "zh:title" and "en:title".
    if (reportedMissing_.insert(fmt::format("{}:{}", language_, key)).second)
        platform::LogWarning("no \"{}\" text for key \"{}\"", language_, key);
    return kNone;
}

void LocalizationManager::ToggleLanguage() {
    const std::string next =
        platform::PlainPrefs::GetString(Prefs::kLang) == chinese ? english : chinese;
    setLang(next);
}

LocalizationManager::Dictionary LocalizationManager::Parse(std::string_view text,
                                                           std::string_view source) {
    Dictionary dic;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);  // a byte-order mark from an editor
    int lineNo = 0;
    while (!text.empty()) {
        // On a last line without a line end, `end` is npos: substr takes the rest, and the emptied
        // text ends the loop.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (platform::Trim(line).empty()) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            platform::LogWarning("{}:{}: no \"=\" in \"{}\"; line skipped", source, lineNo, line);
            continue;
        }
        if (eq == 0) {
            platform::LogWarning("{}:{}: no key before \"=\"; line skipped", source, lineNo);
            continue;
        }
        std::string_view value = line.substr(eq + 1);
        // Cuts at a second "=": "title=Start=old" gives key "title" and text "Start". Without one,
        // find returns npos and the whole value stays.
        value = value.substr(0, value.find('='));
        auto [it, added] = dic.try_emplace(std::string(line.substr(0, eq)), value);
        if (!added)
            platform::LogWarning("{}:{}: key \"{}\" repeated; the first entry is kept", source,
                                 lineNo, it->first);
    }
    return dic;
}

}  // namespace fw
