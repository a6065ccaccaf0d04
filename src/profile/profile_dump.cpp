#include "profile/profile_dump.h"

#include "platform/store/prefs_store.h"
#include "platform/store/social_table.h"
#include "profile/prefs.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace fw {
namespace {

// Ordered, so that properties keep their declaration order.
using json = nlohmann::ordered_json;
using platform::PrefValue;

// JSON numbers are doubles: going through the float's shortest text shows 0.1f as 0.1 rather
// than 0.10000000149011612. NaN and infinities are written as null.
json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    const std::string text = fmt::format("{}", value);
    double shortest = value;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return shortest;
}

// Length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t min = 0, code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// A stored text as JSON can carry it: a byte that is not UTF-8 (an edited file) is shown as
// "\xNN" rather than failing the whole dump.
std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = Utf8SequenceLength(text);
        if (n == 0) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

json ValueJson(const PrefValue& value) {
    switch (platform::TypeOf(value)) {
        case platform::PrefType::String:
            return PrintableText(std::get<std::string>(value));
        case platform::PrefType::Int:
            return std::get<std::int32_t>(value);
        case platform::PrefType::Float:
            return FloatJson(std::get<float>(value));
        case platform::PrefType::Long:
            return std::get<std::int64_t>(value);
        case platform::PrefType::Bool:
            return std::get<bool>(value);
        case platform::PrefType::Vec3: {
            const platform::Vec3& v = std::get<platform::Vec3>(value);
            return {{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}};
        }
        case platform::PrefType::Quat: {
            const platform::Quat& q = std::get<platform::Quat>(value);
            return {{"x", FloatJson(q.x)},
                    {"y", FloatJson(q.y)},
                    {"z", FloatJson(q.z)},
                    {"w", FloatJson(q.w)}};
        }
    }
    return nullptr;
}

// Adds one stored row under its property name, or under its key when the key is unknown or the
// name is already taken by another row.
void AddEntry(json& section, Prefs::Store store, const platform::PrefEntry& entry) {
    std::string name = PrintableText(Prefs::DescribeKey(store, entry.key));
    if (name.empty() || section.contains(name)) name = PrintableText(entry.key);
    section[name] = entry.value ? ValueJson(*entry.value) : json(nullptr);
}

}  // namespace

std::string DumpProfileJson() {
    platform::ProfileDatabase& db = platform::ProfileDatabase::Current();
    json dump = json::object();

    json plain = json::object();
    for (const platform::PrefEntry& entry : db.ListPlain())
        AddEntry(plain, Prefs::Store::Plain, entry);
    dump["plain"] = std::move(plain);

    json obscured = json::object();
    json unreadable = json::array();
    for (const platform::PrefEntry& entry : db.ListObscured()) {
        if (entry.keyReadable) {
            AddEntry(obscured, Prefs::Store::Obscured, entry);
        } else {
            unreadable.push_back(entry.key);
        }
    }
    dump["obscured"] = std::move(obscured);
    dump["unreadable"] = std::move(unreadable);

    json properties = json::object();
    for (const Prefs::Property& property : Prefs::Properties()) {
        properties[std::string(property.name)] = ValueJson(Prefs::Read(property));
    }
    dump["properties"] = std::move(properties);

    platform::SocialTable social;
    json scores = json::object(), achievements = json::object();
    for (const auto& score : social.Scores()) scores[score.leaderboardId] = score.value;
    for (const auto& progress : social.Achievements())
        achievements[progress.achievementId] = progress.percent;
    dump["gameServices"] = {{"scores", std::move(scores)},
                            {"achievements", std::move(achievements)}};
    return dump.dump(2);
}

}  // namespace fw
