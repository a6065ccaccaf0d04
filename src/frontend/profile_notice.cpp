/*
 * Polls the profile database once a frame and puts up to two messages on a panel, each once: what
 * happened when the profile was opened, and that saving fails. Update picks the message, Show
 * writes it and sets an end time, and Update hides the panel when that time has passed. Times are
 * real seconds, so a message also runs out while the game is paused.
 */
#include "frontend/profile_notice.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"

namespace fw {
namespace {

using Notice = platform::ProfileDatabase::Notice;

struct Wording {
    const char* zh;
    const char* en;
};

Wording WordingOf(Notice notice) {
    // There is no default, so a compiler can point out a notice added to the enum without wording
    // here.
    switch (notice) {
        case Notice::InMemoryOnly:
            return {"无法使用您的存档，本次驾驶不会被保存。原因请查看日志。",
                    "Your profile cannot be used, so this drive will not be saved. The log says "
                    "why."};
        case Notice::ReplacedDamaged:
            return {"您的存档已损坏。已保留一份副本，并开始了新的存档。",
                    "Your profile was damaged. A copy was kept and a new profile was started."};
        case Notice::ReplacedOtherKey:
            return {"您的存档与其密钥不符。已保留一份副本，并开始了新的存档。",
                    "Your profile does not match its key. A copy was kept and a new profile was "
                    "started."};
        case Notice::KeyLost:
            return {"存档的密钥已丢失：金钱和进度从头开始。",
                    "The key of your profile was lost: money and progress start again."};
        case Notice::LogDamaged:
            return {"上次驾驶的最后片刻无法读回，存档的其余部分都已保留。",
                    "The last moments of your previous drive could not be read back; the rest "
                    "of the profile is kept."};
        case Notice::None:
            break;
    }
    return {"", ""};
}

constexpr Wording kSavesFailing{
    "无法保存进度：磁盘已满。进度会在游戏中保留，有空间时再保存。",
    "Progress cannot be saved: the disk is full. It is kept while you play and saved when there "
    "is room."};

}  // namespace

void ProfileNotice::Start() {
    if (auto* panel = platform::OptionalChild(&gameObject(), "Panel")) panel->SetActive(false);
}

void ProfileNotice::Update() {
    const platform::ProfileDatabase& db = platform::ProfileDatabase::Current();
    const double now = platform::Time::realtimeSinceStartup();
    if (!openNoticeShown_) {
        // Set before showing, so a missing panel costs the message rather than a new try on each
        // frame.
        openNoticeShown_ = true;
        if (db.OpenNotice() != Notice::None) Show(db.OpenNotice(), false);
    }
    // If saving already fails on the first frame, this text replaces the opening notice at once
    // and starts the time anew.
    if (!saveFailureShown_ && db.SavesFailing()) {
        saveFailureShown_ = true;
        Show(Notice::None, true);
    }
    // 0 means nothing is up. A message shown at 100 s ends at 112 and goes in the first frame at
    // or after that.
    if (shownUntil_ > 0 && now >= shownUntil_) {
        shownUntil_ = 0;
        if (auto* panel = platform::OptionalChild(&gameObject(), "Panel")) panel->SetActive(false);
    }
}

void ProfileNotice::Show(Notice notice, bool savesFailing) {
    auto* panel = platform::OptionalChild(&gameObject(), "Panel");
    auto* text = platform::OptionalChildComponent<platform::Text>(&gameObject(), "Panel/Text");
    if (!panel || !text) return;
    const Wording wording = savesFailing ? kSavesFailing : WordingOf(notice);
    // Any stored language but Chinese gives the English text.
    const bool chinese =
        platform::PlainPrefs::GetString(Prefs::kLang) == LocalizationManager::chinese;
    text->text = chinese ? wording.zh : wording.en;
    panel->SetActive(true);
    shownUntil_ = platform::Time::realtimeSinceStartup() + kShowSeconds;
}

}  // namespace fw
