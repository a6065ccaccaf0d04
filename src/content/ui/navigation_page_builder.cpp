// "UI/SettingsPanel/Navigation", the job board page: the player's profile and current job
// ("Panel"), the list of jobs at this city ("Jobs"), the company figures ("Company") and the
// menu map ("Nav/RawImage"). The board's component fills every value; until it does, the panels
// that depend on a job ("Panel/NoJob", "Panel/CurrentJob") stay hidden.

#include <string>

#include "catalogue/scene_paths.h"
#include "content/ui/main_ui.h"
#include "content/ui/ui_kit.h"
#include "platform/social/game_services.h"

namespace fw::ui {
namespace {

using platform::Image;
using platform::RectTransform;
using platform::TextAnchor;
using platform::Transform;
using sprites::Icon;

// Receiver of the board messages sent from this page: SetList, CancelJob, WatchAd and
// GetJobFromAd.
constexpr const char* kBoard = paths::kNavigationPage;

// A captioned value: "name/Value" beside a fixed caption.
platform::Text& Field(Transform& parent, const char* name, const char* captionKey,
                      const Place& place, int fontSize = 28) {
    RectTransform& row = Node(parent, name, place);
    // Caption and value each take half the row from opposite edges, so they meet without
    // overlapping: a 440-wide row gives two boxes of 220.
    KeyLabel(row.transform(), "Caption", captionKey,
             At(0, 0, place.size.x * 0.5f, place.size.y, kLeft, kLeft), fontSize,
             TextAnchor::MiddleLeft, kDim);
    return Label(row.transform(), "Value",
                 At(0, 0, place.size.x * 0.5f, place.size.y, kRight, kRight), fontSize,
                 TextAnchor::MiddleRight);
}

// A slider that shows a share (route progress) rather than taking one.
platform::Slider& Gauge(Transform& parent, const char* name, const Place& place, float max) {
    // A corner radius of half the height gives the bar fully round ends: 18 for the 36-high
    // progress bar.
    Image& track = Panel(parent, name, place, kNeutral, sprites::Rounded(place.size.y * 0.5f));
    auto& slider = track.gameObject().AddComponent<platform::Slider>();
    RectTransform& area = Fill(track.transform(), "Fill Area");
    Image& fill = Picture(area.transform(), "Fill", At(0, 0, 0, 0),
                          sprites::Rounded(place.size.y * 0.5f), kAccent);
    // The fill was placed with zero size; stretching it over "Fill Area" gives it a real rectangle
    // before the slider takes it as its fill.
    fill.rectTransform()->Stretch();
    slider.fillRect = fill.rectTransform();
    slider.SetMaxValue(max);
    slider.SetValueWithoutNotify(0);
    slider.SetInteractable(false);
    // A slider that can't be used is drawn in its disabled tint. Copying the normal colour there
    // keeps the gauge from looking greyed out.
    slider.colors.disabled = slider.colors.normal;
    return slider;
}

// Fills the top of "Panel" with the name header and a card holding the level ring, balance and
// experience. The labels that show values get no text here and are found later by their object
// names.
void BuildProfile(Transform& panel) {
    RectTransform& header = Node(panel, "Header", At(0, 300, 760, 70));
    platform::Text& name =
        Label(header.transform(), "Name", At(0, 0, 740, 70), 42, TextAnchor::MiddleLeft);
    // The player typed it: shown as typed, never read as markup.
    name.richText = false;

    RectTransform& profile = Node(panel, "Profile", At(0, 175, 760, 170));
    Image& card =
        Panel(profile.transform(), "Panel", At(0, 0, 760, 170), kCard, sprites::Rounded(24));
    card.raycastTarget = false;
    LevelRing(card.transform(), At(-295, 0, 140, 140), 0.14f, 104);
    KeyLabel(card.transform(), "BalanceCaption", "Balance", At(-60, 34, 240, 50), 30,
             TextAnchor::MiddleLeft, kDim);
    Label(card.transform(), "Balance", At(200, 34, 280, 50), 34, TextAnchor::MiddleRight, kAccent);
    KeyLabel(card.transform(), "LevelCaption", "Level", At(-60, -34, 240, 50), 30,
             TextAnchor::MiddleLeft, kDim);
    Label(card.transform(), "Experience", At(200, -34, 280, 50), 34, TextAnchor::MiddleRight);
}

// Builds "NoJob" and "CurrentJob" over the same area under the profile, so just one of them can be
// shown at a time. The job block is centred at -125 and 430 high, so it runs from 90, the lower
// edge of the profile card, down to -340, the bottom of the 680-high panel.
void BuildCurrentJob(Transform& panel) {
    RectTransform& none = Node(panel, "NoJob", At(0, -120, 760, 300));
    KeyLabel(none.transform(), "Text", "NoJob", At(0, 60, 740, 80), 36);
    platform::Button& find =
        TextButton(none.transform(), "Button", "FindJob", At(0, -50, 380, 100), kGo, 36);
    // The same message the "JobsTab" button sends, so both ways into the list go through the
    // board.
    Send(find.gameObject(), kBoard, "SetList");
    none.gameObject().SetActive(false);

    RectTransform& job = Node(panel, "CurrentJob", At(0, -125, 760, 430));
    Label(job.transform(), "Path", At(0, 180, 740, 56), 38, TextAnchor::MiddleCenter, kAccent);
    // Built without a sprite, as the picture depends on the job. Keeping the aspect lets trailers
    // of different shapes fit the 220 by 110 box undistorted.
    Image& trailer = Picture(job.transform(), "Trailer", At(-250, 70, 220, 110), nullptr);
    trailer.preserveAspect = true;
    // The four rows are 44 high and step down by 48 (122, 74, 26, -22), which leaves a gap of 4
    // between them.
    Field(job.transform(), "Reward", "Reward", At(130, 122, 440, 44));
    Field(job.transform(), "Km", "Distance", At(130, 74, 440, 44));
    Field(job.transform(), "CargoDamage", "CargoDamage", At(130, 26, 440, 44));
    Field(job.transform(), "KMP", "PayPerKm", At(130, -22, 440, 44));
    platform::Slider& progress = Gauge(job.transform(), "Perc", At(0, -100, 700, 36), 100);
    // The distance label is a child of the fill and anchored to its right edge, so it travels with
    // the end of the bar as progress grows. The lookup result is used unchecked: the path must
    // match the "Fill Area" and "Fill" names given in Gauge.
    Label(progress.transform().Find("Fill Area/Fill")->gameObject().transform(), "Km",
          At(-10, 0, 200, 36, kRight, kRight), 24, TextAnchor::MiddleRight,
          Color::FromBytes(20, 24, 30))
        .gameObject()
        .SetActive(false);
    platform::Button& cancel =
        TextButton(job.transform(), "Cancel", "CancelJob", At(0, -175, 340, 80), kStop, 30);

    // The confirmation is added last so that it draws over the rest of the job block, including
    // the cancel button that opens it.
    Image& warn = Panel(job.transform(), "Warn", At(0, 0, 740, 420), kPanel, sprites::Rounded(26));
    Image& sure = Panel(warn.transform(), "Sure", At(0, 0, 700, 380), kCard, sprites::Rounded(22));
    Label(sure.transform(), "Text", At(0, 60, 660, 200), 32);
    platform::Button& yes =
        TextButton(sure.transform(), "Yes", "Yes", At(-150, -120, 240, 84), kStop, 32);
    // Only "Yes" sends CancelJob. Both answers close the dialog, and the "Cancel" button merely
    // opens it, so a single press can't drop a job.
    Send(yes.gameObject(), kBoard, "CancelJob");
    HideOnUse(yes.gameObject(), paths::kNavigationCancelWarn);
    platform::Button& no =
        TextButton(sure.transform(), "No", "No", At(150, -120, 240, 84), kNeutral, 32);
    HideOnUse(no.gameObject(), paths::kNavigationCancelWarn);
    warn.gameObject().SetActive(false);
    ShowOnUse(cancel.gameObject(), paths::kNavigationCancelWarn);
    job.gameObject().SetActive(false);
}

// One entry of the list, copied by the board for every job ("Job1" …), placed by its bottom-left
// corner below the list's top edge.
void BuildSampleJob(Transform& jobs) {
    // The entry's lower edge is 175 below the top of "Jobs" and it is 160 high, so its upper edge
    // is 15 below that top. It is a child of "Jobs" itself, not of the scroll list.
    RectTransform& entry = Node(jobs, "SampleJob", At(25, -175, 710, 160, kTopLeft, kBottomLeft));
    // Its own image is the selection highlight, off until the job is picked.
    Image& highlight = entry.gameObject().AddComponent<Image>();
    highlight.sprite = sprites::Rounded(22);
    highlight.color = kAccent;
    highlight.SetEnabled(false);
    // No action is attached here; the sample has nothing to pick, and each copy needs its own.
    entry.gameObject().AddComponent<platform::Button>();
    // The card is 10 smaller than the entry both ways, so the highlight behind it shows as a rim 5
    // wide when switched on.
    Panel(entry.transform(), "Bg", At(0, 0, 700, 150), kCard, sprites::Rounded(20));
    RectTransform& header = Node(entry.transform(), "Header", At(-120, 48, 420, 50));
    Label(header.transform(), "Text", At(0, 0, 420, 50), 34, TextAnchor::MiddleLeft, kAccent);
    Image& trailer = Picture(entry.transform(), "Trailer", At(-258, -28, 160, 80), nullptr);
    trailer.preserveAspect = true;
    Field(entry.transform(), "Reward", "Reward", At(50, 4, 300, 36), 24);
    Field(entry.transform(), "Distance", "Distance", At(50, -32, 300, 36), 24);
    Field(entry.transform(), "Load", "Cargo", At(50, -66, 300, 34), 22);
    Label(entry.transform(), "Rating", At(268, 48, 160, 40), 24, TextAnchor::MiddleRight);
    Image& lvl = Panel(entry.transform(), "Lvl", At(270, -6, 140, 44), kStop, sprites::Rounded(12));
    lvl.raycastTarget = false;
    Label(lvl.transform(), "Text", At(0, 0, 130, 44), 24);
    RectTransform& ok = Node(entry.transform(), "IsOk", At(300, -54, 48, 48));
    // "Ok" and "NotOk" share one spot. The check starts hidden and the cross visible, so an entry
    // reads as not allowed until the two are swapped.
    Picture(ok.transform(), "Ok", At(0, 0, 48, 48), sprites::IconSprite(Icon::Check), kGo)
        .gameObject()
        .SetActive(false);
    Picture(ok.transform(), "NotOk", At(0, 0, 40, 40), sprites::IconSprite(Icon::Close), kStop);
    // The template stays hidden so that it never appears as a job of its own.
    entry.gameObject().SetActive(false);
}

void BuildJobs(Transform& page) {
    // Takes the same rectangle as "Panel" and "Company", so showing one of the three means hiding
    // the other two. This one and "Company" start hidden.
    RectTransform& jobs = Node(page, "Jobs", At(-390, -40, 780, 680));
    RectTransform& header = Node(jobs.transform(), "Header", At(0, 305, 760, 70));
    KeyLabel(header.transform(), "Title", "Jobs", At(0, 0, 740, 70), 40, TextAnchor::MiddleLeft,
             kAccent);
    // Covers the header while the list may not be rebuilt again, counting down.
    Image& block = Panel(header.transform(), "Block", At(0, 0, 760, 70),
                         Color::FromBytes(0, 0, 0, 170), sprites::Rounded(18));
    Label(block.transform(), "Text", At(-20, 0, 80, 70, kRight, kRight), 40,
          TextAnchor::MiddleRight, kAccent)
        .text = "3";
    block.gameObject().SetActive(false);

    ScrollList(jobs.transform(), At(0, -10, 760, 530));
    BuildSampleJob(jobs.transform());

    Image& hint =
        Panel(jobs.transform(), "GoToCity", At(0, 0, 700, 160), kCard, sprites::Rounded(22));
    KeyLabel(hint.transform(), "Text", "GoToCity", At(0, 0, 660, 150), 34);
    hint.gameObject().SetActive(false);

    RectTransform& get = Node(jobs.transform(), "GetJob", At(0, -312, 400, 90));
    // The board enables it with the job picked.
    TextButton(get.transform(), "Button", "AcceptJob", At(0, 0, 400, 90), kGo, 36)
        .SetInteractable(false);

    // Added after the list and the "GetJob" button, so it draws over both. It has two faces
    // filling the same panel: "Sure" asks for confirmation and "NotOk" gives a refusal. "Sure" is
    // the one active at first, so showing a refusal means switching both.
    Image& warn = Panel(jobs.transform(), "Warn", At(0, 0, 740, 420), kPanel, sprites::Rounded(26));
    // The button's centre is 46 in from the corner and its half size is 38, which leaves a margin
    // of 8 to both edges.
    HideOnUse(IconButton(warn.transform(), "Close", Icon::Close, At(-46, -46, 76, 76, kTopRight))
                  .gameObject(),
              paths::kNavigationJobsWarn);
    RectTransform& sure = Fill(warn.transform(), "Sure");
    KeyLabel(sure.transform(), "Text", "AcceptJobSure", At(0, 50, 660, 160), 36);
    // The board gives "Yes" the job it confirms.
    TextButton(sure.transform(), "Yes", "Yes", At(0, -120, 300, 90), kGo, 34);
    RectTransform& refused = Fill(warn.transform(), "NotOk");
    Label(refused.transform(), "Text", At(0, 50, 660, 200), 30);
    platform::Button& unlock = IconTextButton(refused.transform(), "Ad", "", Icon::Video,
                                              At(0, -130, 380, 96), kNeutral, 30);
    // This only sends the message; unlike the close button, it doesn't hide the dialog itself.
    Send(unlock.gameObject(), kBoard, "WatchAd");
    refused.gameObject().SetActive(false);
    warn.gameObject().SetActive(false);

    Image& unlocked =
        Panel(jobs.transform(), "JobFromAd", At(0, 0, 740, 360), kPanel, sprites::Rounded(26));
    KeyLabel(unlocked.transform(), "Text", "JobUnlocked", At(0, 60, 660, 120), 40,
             TextAnchor::MiddleCenter, kAccent);
    platform::Button& take =
        TextButton(unlocked.transform(), "Button", "AcceptJob", At(0, -90, 380, 96), kGo, 34);
    // The message carries "true" as text. The button has no hide action of its own, so closing
    // this panel is left to whatever answers the message.
    Send(take.gameObject(), kBoard, "GetJobFromAd", "true");
    unlocked.gameObject().SetActive(false);
    jobs.gameObject().SetActive(false);
}

// Builds the career page: a title with two service buttons on its right, then a card with the
// name, six figures from a table, and experience and level below them. The value labels start
// without text.
void BuildCompany(Transform& page) {
    RectTransform& company = Node(page, "Company", At(-390, -40, 780, 680));
    KeyLabel(company.transform(), "Title", "Company", At(0, 305, 760, 70), 40,
             TextAnchor::MiddleLeft, kAccent);
    // The game services' own screens, beside the career figures, until the welcome scene has them.
    TextButton(company.transform(), "Achievements", "Achievements", At(70, 305, 200, 60), kNeutral,
               26)
        .onClick.AddListener([] {
            // The services are looked up at each press, not when the page is built, so a service
            // that becomes available later still works. With none present the press does nothing.
            if (auto* services = platform::CurrentGameServices()) services->ShowAchievementsUI();
        });
    TextButton(company.transform(), "LeaderBoard", "LeaderBoard", At(280, 305, 200, 60), kNeutral,
               26)
        .onClick.AddListener([] {
            if (auto* services = platform::CurrentGameServices()) services->ShowLeaderboardUI();
        });
    Image& content =
        Panel(company.transform(), "Content", At(0, -30, 760, 580), kCard, sprites::Rounded(24));
    content.raycastTarget = false;
    platform::Text& name =
        Label(content.transform(), "Name", At(0, 240, 700, 60), 38, TextAnchor::MiddleLeft);
    // As in the profile header, markup inside the name is shown literally.
    name.richText = false;
    RectTransform& vals = Node(content.transform(), "Vals", At(0, 20, 700, 330));
    // Each row pairs the object name of the value with the text key of its caption. A new row also
    // needs room in "Vals", whose height fits exactly six.
    const struct {
        const char* name;
        const char* key;
    } rows[] = {{"TrucksVal", "Trucks"},         {"TrailersVal", "Trailers"},
                {"JobsVal", "CompletedJobs"},    {"MoneyEarnedVal", "MoneyEarned"},
                {"MoneySpentVal", "MoneySpent"}, {"DistanceDrivenVal", "DistanceDriven"}};
    // Six rows at a step of 55 fill the 330-high block: the centres run 137, 82, 27, -28, -83,
    // -138, so the 50-high labels stay inside its edges at 165 and -165.
    float y = 137;
    for (const auto& row : rows) {
        // The caption gets a suffixed name such as "TrucksValCaption", leaving the bare
        // "TrucksVal" to the label that holds the value.
        KeyLabel(vals.transform(), std::string(row.name) + "Caption", row.key, At(-180, y, 340, 50),
                 30, TextAnchor::MiddleLeft, kDim);
        Label(vals.transform(), row.name, At(180, y, 340, 50), 32, TextAnchor::MiddleRight);
        y -= 55;
    }
    KeyLabel(content.transform(), "XpCaption", "Experience", At(-180, -200, 340, 50), 30,
             TextAnchor::MiddleLeft, kDim);
    Label(content.transform(), "Xp", At(180, -200, 340, 50), 32, TextAnchor::MiddleRight);
    KeyLabel(content.transform(), "LvlCaption", "Level", At(-180, -250, 340, 50), 30,
             TextAnchor::MiddleLeft, kDim);
    Label(content.transform(), "Lvl", At(180, -250, 340, 50), 32, TextAnchor::MiddleRight, kAccent);
    company.gameObject().SetActive(false);
}

}  // namespace

// Lays out the page in two columns under a row of tabs: the left one holds the three panels that
// replace each other, the right one the map. The left column spans -780 to 0 and the map frame 20
// to 780, inside the 1600-wide page.
void BuildNavigationPage(Transform& panel, const ScreenTextures& textures) {
    Transform& page = SettingsPage(panel, "Navigation");

    // The page's own tabs: the current job, the list, the company.
    platform::Button& current =
        TextButton(page, "CurrentJobTab", "CurrentJob", At(-650, 352, 250, 64), kNeutral, 28);
    // The tabs name their panels by path because those panels are built further down. Each of
    // these two tabs shows its own panel and hides the other two, so a new panel here must be
    // added to both.
    ShowOnUse(current.gameObject(), paths::kNavigationCurrentJob);
    HideOnUse(current.gameObject(), paths::kNavigationJobs);
    HideOnUse(current.gameObject(), paths::kNavigationCompany);
    platform::Button& list =
        TextButton(page, "JobsTab", "Jobs", At(-390, 352, 250, 64), kNeutral, 28);
    // Unlike its neighbours, this tab shows and hides nothing itself: it asks the board for the
    // list and leaves the switch of panels to it.
    Send(list.gameObject(), kBoard, "SetList");
    platform::Button& figures =
        TextButton(page, "CompanyTab", "Company", At(-130, 352, 250, 64), kNeutral, 28);
    ShowOnUse(figures.gameObject(), paths::kNavigationCompany);
    HideOnUse(figures.gameObject(), paths::kNavigationCurrentJob);
    HideOnUse(figures.gameObject(), paths::kNavigationJobs);

    // The one left-hand panel not hidden here, so it is what the page shows first.
    RectTransform& jobPanel = Node(page, "Panel", At(-390, -40, 780, 680));
    BuildProfile(jobPanel.transform());
    BuildCurrentJob(jobPanel.transform());
    BuildJobs(page);
    BuildCompany(page);

    RectTransform& nav = Node(page, "Nav", At(400, -10, 760, 740));
    // The frame is only a backdrop and must not catch touches.
    Panel(nav.transform(), "Frame", At(0, 0, 760, 740), kCard, sprites::Rounded(26)).raycastTarget =
        false;
    // The map is 20 smaller than the frame both ways, leaving a border of 10 around the picture.
    RectTransform& map = Node(nav.transform(), "RawImage", At(0, 0, 740, 720));
    map.gameObject().AddComponent<platform::RawImage>().texture = textures.menuMap;
}

}  // namespace fw::ui
