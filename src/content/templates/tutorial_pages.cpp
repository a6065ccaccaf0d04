/*
 * Runs a tutorial panel by finding its pages, buttons and texts through paths below the panel's
 * root. Awake hooks up the buttons, writes the Chinese texts if that is the language, and shows
 * the first page; after that clicks drive it, with Next and Back both going through ShowPage,
 * which holds the page index in range. Anything a path does not find is skipped silently, so the
 * paths must match the panel's object names exactly.
 */
#include "content/templates/tutorial_pages.h"

#include <fmt/format.h>

#include <string>

#include "catalogue/scene_paths.h"
#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "profile/localization_manager.h"

namespace fw {

namespace {

// One text of the panel: where it sits below the root, and both wordings. The paths count pages
// from 1, while page_ counts from 0.
struct Wording {
    const char* path;
    const char* english;
    const char* chinese;
};

// The greeting "Start/Page1/Shadow/Welcome" is the game's to write.
constexpr Wording kWordings[] = {
    {"Start/Page1/Text",
     "Drive your truck between nine European cities. Take a job, pick up its trailer, follow the "
     "route "
     "and park the trailer at the destination to be paid.",
     "驾驶你的卡车往返于欧洲九座城市之间。接下任务，挂上挂车，沿着路线行驶，把挂车停到目的地即可获"
     "得报酬。"},
    {"Start/Page2/Title", "Driving", "驾驶"},
    {"Start/Page2/Text",
     "Start the engine first. The right pedal drives, the left one brakes; hold the retarder on "
     "long descents. "
     "Steer with the buttons, by tilting or with the wheel (Settings). Watch the fuel and the "
     "damage gauges.",
     "先启动发动机。右边踏板加速，左边踏板刹车；长下坡时按住缓速器。可用按钮、重力感应或方向盘转向"
     "（见设置）。注意油量和损坏表。"},
    {"Start/Page3/Title", "Jobs", "任务"},
    {"Start/Page3/Text",
     "Open the job board from the pause menu or at a city's job station. Back the fifth wheel "
     "under the "
     "trailer and couple it. At the destination, reverse the trailer into the parking bay or park "
     "automatically. "
     "Fuel and repairs are sold at the stations.",
     "在暂停菜单或城市的任务站打开任务列表。倒车让鞍座对准挂车并挂接。到达目的地后，把挂车倒进停车"
     "位，或使用自动停车。加油站和修理站提供加油与维修。"},
    {"Start/Page1/Next/Text", "Next", "下一页"},
    {"Start/Page2/Next/Text", "Next", "下一页"},
    {"Start/Page2/Back/Text", "Back", "上一页"},
    {"Start/Page3/Back/Text", "Back", "上一页"},
    {"Start/Page3/Close/Text", "Let's drive", "开始驾驶"},
};

}  // namespace

void TutorialPages::Awake() {
    // Bind passes over a button that is not there, so all three names can be tried on each page.
    for (int i = 1; i <= kPageCount; ++i) {
        const std::string page = fmt::format("Start/Page{}/", i);
        Bind((page + "Next").c_str(), &TutorialPages::Next);
        Bind((page + "Back").c_str(), &TutorialPages::Back);
        Bind((page + "Close").c_str(), &TutorialPages::Close);
    }
    Bind(paths::kTutorialClose, &TutorialPages::Close);
    // In the language every other text of the game speaks: Chinese for "zh", else the English the
    // panel was made with.
    if (LocalizationManager::GetInstance().language() == LocalizationManager::chinese)
        WriteTexts(gameObject(), true);
    ShowPage(0);
}

void TutorialPages::Bind(const char* path, void (TutorialPages::*action)()) {
    platform::Transform* t = transform().Find(path);
    platform::Button* button = t ? t->gameObject().GetComponent<platform::Button>() : nullptr;
    if (!button) return;
    // The listener finds the tutorial when it runs: the panel may be gone by then.
    const platform::Ref<TutorialPages> self(this);
    button->onClick.AddListener([self, action] {
        if (TutorialPages* pages = self.get()) (pages->*action)();
    });
}

// Static, so a panel root is enough and no TutorialPages needs to exist. Missing objects, or
// objects without a Text, are left out.
void TutorialPages::WriteTexts(platform::GameObject& root, bool chinese) {
    for (const Wording& w : kWordings)
        if (platform::Transform* t = root.transform().Find(w.path))
            if (auto* text = t->gameObject().GetComponent<platform::Text>())
                text->text = chinese ? w.chinese : w.english;
}

void TutorialPages::ShowPage(int index) {
    // Next on the last page asks for 3 and gets 2, Back on the first asks for -1 and gets 0, so
    // both just show the same page again.
    page_ = platform::Clamp(index, 0, kPageCount - 1);
    for (int i = 0; i < kPageCount; ++i)
        if (platform::Transform* t = transform().Find(fmt::format("Start/Page{}", i + 1)))
            t->gameObject().SetActive(i == page_);
}

void TutorialPages::Close() {
    // Takes the whole panel object, this component included. The listeners hold references that
    // can come back null, not `this`.
    platform::Destroy(&gameObject());
}

}  // namespace fw
