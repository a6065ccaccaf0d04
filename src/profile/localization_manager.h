#pragma once
// The language of the fixed texts: the dictionaries "lang/zh" and "lang/en" and the current
// language, which always agrees with the stored "lang" after setLang. One shared instance, made on
// first use.
//
// A dictionary has one `key=text` entry per line; the key is everything before the first "=", the
// text everything up to a second "=". Keys are matched exactly (trailing blanks included). Blank
// lines, lines without "=" and repeated keys (the first entry wins) are skipped, each malformed
// line with a log line; CRLF line ends are read as LF.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace fw {

class LocalizationManager {
  public:
    static constexpr const char* chinese = "zh";
    static constexpr const char* english = "en";

    /// The running engine's instance; on first use it reads both dictionaries and takes the
    /// stored "lang" (storing the channel's language first when none is stored).
    static LocalizationManager& GetInstance();
    /// Forgets the running engine's instance, so the next GetInstance starts again from the store
    /// and the dictionaries (another profile, or edited dictionaries). A new engine starts fresh.
    static void Release();
    /// Where the running engine's first-use default comes from: the distribution channel
    /// ("overseas" reads English, any other Chinese). The host bridge sits above the profile, so
    /// the game sets this when it installs; until then the channel reads "none".
    static void SetChannelQuery(std::function<std::string()> query);

    /// Current language code, "zh" or "en" (another stored code selects the English texts).
    const std::string& language() const { return language_; }
    /// Sets the language and stores it as "lang".
    void setLang(std::string_view lan);
    /// The text for `key` in the current language; empty when the key is absent (logged once).
    const std::string& GetValue(std::string_view key);

    /// The language button: "en" when the stored "lang" is "zh", else "zh"; stored and applied.
    void ToggleLanguage();

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Dictionary = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;
    /// Reads a dictionary resource's text; `source` names it in log lines.
    static Dictionary Parse(std::string_view text, std::string_view source);
    const Dictionary& dic1() const { return dic1_; }
    const Dictionary& dic2() const { return dic2_; }

  private:
    LocalizationManager();
    std::string language_ = chinese;
    Dictionary dic1_;  // Chinese
    Dictionary dic2_;  // English
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace fw
