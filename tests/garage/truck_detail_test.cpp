// The customisation page: the driven truck copied onto the preview stage as a still model,
// colours and bolt-on items to try with what they cost, and applying them: paid, stored, the
// driven truck refitted at once and the next drive starting with them. Nothing tried shows on the
// driven truck, and nothing is charged that is not stored.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/scene_paths.h"
#include "content/main_scene.h"
#include "garage/garage_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/layers.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/follow.h"
#include "profile/ts_tools.h"

namespace fw::test {
namespace {

using platform::GameObject;

// The helpers work the page as a player does, through its buttons. The tests then compare three
// places: the preview, which takes the tries, and the driven truck and the stored profile, which
// both wait for Apply. OpenCustomise has to come before the other helpers, because they click
// inside the page it opens.
class TruckDetailTest : public GarageTest {
  protected:
    /// Drives `truck` (owned) with `money`, the customisation page open.
    void OpenCustomise(std::string_view truck = "Volvo", float money = 20000) {
        Prefs::SetTruckBought(truck);
        Prefs::SetCurrentTruck(truck);
        OpenGarage(money, 6);
        Click(InGarage("CustomiseTab"));
    }
    void TryBody(std::string_view colour) {
        Click(InCustomise("Colors/Body/" + std::string(colour)));
    }
    void TryCab(std::string_view colour) {
        Click(InCustomise("Colors/Cab/" + std::string(colour)));
    }
    void TryItem(std::string_view slot, int item) {
        // The slot's button comes first, to bring up that slot's options; after a move to another
        // slot it has to be clicked again.
        Click(InCustomise(std::string(slot) + "Slot"));
        Click(InCustomise(fmt::format("Options/{}/{}", slot, item)));
    }
    void Apply() {
        Click(InCustomise("Apply"));
        Click(InCustomise("Sure/Yes"));
    }
    std::string Total() { return Text(InCustomise("Apply/Text")); }
    static std::string TotalOf(float euros) { return "Total : " + TsTools::MoneyStr(euros); }
    // Paint is compared as a pointer, not by its pixels, so a check against this relies on the
    // same name giving back the same texture object.
    static std::shared_ptr<platform::Texture> Colour(std::string_view name) {
        return platform::Resources::LoadAsset<platform::Texture>("Truck/Colors/" +
                                                                 std::string(name));
    }
    GameObject* Preview() { return Customise().truck.get(); }
    // A null truck or a missing slot counts as 0, the same as an empty slot, so a 0 says that
    // nothing is fitted but not that the slot exists.
    static std::size_t ItemsIn(GameObject* truck, std::string_view slot) {
        platform::Transform* t = truck ? truck->transform().Find(slot) : nullptr;
        return t ? t->children().size() : 0;
    }
};

TEST_F(TruckDetailTest, ThePreviewIsAStillCopyOfTheDrivenTruckOnItsOwnStage) {
    Prefs::SetTruckBought("Volvo");
    Prefs::SetCurrentTruck("Volvo");
    OpenGarage(20000, 6);
    // OpenCustomise is not used here: the value must be set after the garage has opened and before
    // the page does. 0.4 differs from the page's own 1, so both the switch and the return can be
    // seen.
    platform::RenderSettings::Current().reflectionIntensity = 0.4f;
    Click(InGarage("CustomiseTab"));
    GameObject* preview = Preview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(Shown(paths::kTruckDetailStage));
    EXPECT_EQ(preview->transform().parent()->gameObject().name(), "TruckDetail");
    EXPECT_EQ(At<platform::OrbitCamera>(paths::kTruckDetailCamera).target(), preview);
    EXPECT_FALSE(preview->GetComponent<platform::VehicleController>());
    EXPECT_TRUE(preview->GetComponentsInChildren<platform::Rigidbody>(true).empty());
    EXPECT_TRUE(preview->GetComponentsInChildren<platform::Collider>(true).empty());
    EXPECT_TRUE(preview->GetComponentsInChildren<platform::AudioSource>(true).empty());
    for (const char* gone : {"Wheel Colliders", "PlayerTraffic", "Sounds", "Static", "COM"})
        EXPECT_FALSE(preview->transform().Find(gone)) << gone;
    // With the tags cleared, a search by tag cannot find the model in place of the driven truck's
    // parts.
    for (auto* r : preview->GetComponentsInChildren<platform::MeshRenderer>(true)) {
        EXPECT_EQ(r->gameObject().layer(), platform::layer::Upgrade);
        EXPECT_EQ(r->gameObject().tag(), "Untagged");
    }
    EXPECT_EQ(platform::RenderSettings::Current().reflectionIntensity, 1.f);
    EXPECT_EQ(WorldTruck()->name(), "Volvo") << "the driven truck is still the only one driving";
    // Two trucks now stand in the scene, so a controller left on the copy would make this 2.
    EXPECT_EQ(engine.scene().FindAllComponents<platform::VehicleController>().size(), 1u);
    EXPECT_EQ(Total(), TotalOf(0));

    Click(InCustomise("Close"));
    EXPECT_FALSE(Shown(paths::kTruckDetailStage));
    EXPECT_EQ(platform::RenderSettings::Current().reflectionIntensity, 0.4f)
        << "the scene's reflections come back";
}

struct ColourCase {
    std::vector<std::string> body, cab;
    float total;
};

class ColourPriceTest : public TruckDetailTest, public ::testing::WithParamInterface<ColourCase> {};

// Going from Blue to Green still costs 500, while Blue, Green, Red ends on the stored colour and
// costs 0. Blue on the body with Grey on the cab is two parts changed, so 1000.
TEST_P(ColourPriceTest, EachPartCostsFiveHundredHoweverManyColoursAreTried) {
    OpenCustomise();
    for (const std::string& colour : GetParam().body) TryBody(colour);
    for (const std::string& colour : GetParam().cab) TryCab(colour);
    EXPECT_EQ(Total(), TotalOf(GetParam().total));
    // Apply has not been clicked, so the question has to carry the right amount as soon as a
    // colour is tried.
    EXPECT_EQ(Text(InCustomise("Sure/Bg/Text")), "Are you sure? Do you want to apply changes for " +
                                                     TsTools::MoneyStr(GetParam().total) + " ?");
}

// The Volvo's stored paint is the default "Red" on both parts.
INSTANTIATE_TEST_SUITE_P(Tries, ColourPriceTest,
                         ::testing::Values(ColourCase{{"Blue"}, {}, 500},
                                           ColourCase{{"Blue", "Green"}, {}, 500},
                                           ColourCase{{"Blue", "Green", "Red"}, {}, 0},
                                           ColourCase{{"Blue"}, {"Grey"}, 1000},
                                           ColourCase{{}, {"Red"}, 0}));

// Top item 1 costs 2500 and item 2 costs 3800; adding up both tries would give 6300.
TEST_F(TruckDetailTest, AnItemCostsItsLabelsPriceOnceAndNothingWhenOwned) {
    Prefs::SetBoughtMiddleItem("Volvo", 2);
    OpenCustomise();
    TryItem("Top", 1);
    TryItem("Top", 2);
    EXPECT_EQ(Total(), TotalOf(3800)) << "only the last item tried in a slot counts";
    EXPECT_TRUE(Shown(InCustomise("Options/Top/2/Selected")));
    EXPECT_FALSE(Shown(InCustomise("Options/Top/1/Selected")));
    EXPECT_EQ(ItemsIn(Preview(), paths::kTopSlot), 1u);
    TryItem("Middle", 2);
    EXPECT_EQ(Total(), TotalOf(3800)) << "an owned item is free";
    EXPECT_TRUE(Shown(InCustomise("Options/Middle/2/Owned")));
    // Middle's options were opened last, so the Top slot is opened again to reach its Remove.
    Click(InCustomise("TopSlot"));
    Click(InCustomise("Options/Top/Remove"));
    EXPECT_EQ(Total(), TotalOf(0));
    EXPECT_EQ(ItemsIn(Preview(), paths::kTopSlot), 0u);
}

TEST_F(TruckDetailTest, ApplyingPaysStoresAndRefitsTheDrivenTruckAndTheNextDriveStartsWithIt) {
    OpenCustomise("Volvo", 20000);
    Prefs::SetMoneySpent(0);
    TryBody("Blue");
    TryItem("Top", 1);
    // 500 for the repainted body and 2500 for the item; the cab keeps its Red and adds nothing.
    // From 20000 this leaves 17000.
    EXPECT_EQ(Total(), TotalOf(3000));
    Apply();
    // The bottom colour is the body's and the top colour the cab's; the top item is a separate
    // thing, the piece in the Top slot.
    EXPECT_EQ(Prefs::TruckBottomColor(), "Blue");
    EXPECT_EQ(Prefs::TruckTopColor(), "Red");
    EXPECT_EQ(Prefs::TruckTopItem(), 1);
    EXPECT_TRUE(Prefs::GetBoughtTopItem("Volvo", 1));
    EXPECT_FLOAT_EQ(Prefs::Money(), 17000);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 3000);
    EXPECT_EQ(Text("UI/SettingsPanel/Navigation/Panel/Profile/Panel/Balance"),
              TsTools::MoneyStr(17000));
    EXPECT_FALSE(Shown(kCustomise));
    EXPECT_FALSE(Shown(paths::kTruckDetailStage));
    EXPECT_EQ(PaintOf(WorldTruck(), paths::kChassisBody), Colour("Blue"));
    EXPECT_EQ(PaintOf(WorldTruck(), paths::kChassisHead), Colour("Red"));
    EXPECT_EQ(ItemsIn(WorldTruck(), paths::kTopSlot), 1u);

    // Reopened, the page starts from what was applied: nothing to pay.
    Click(InGarage("CustomiseTab"));
    EXPECT_EQ(Total(), TotalOf(0));
    EXPECT_TRUE(Shown(InCustomise("Options/Top/1/Owned")));

    ClosePanel();
    // Loading the scene again builds the truck anew, so its paint and item have to come from the
    // stored profile.
    engine.scenes().LoadSceneNow(kMainScene);
    Frames(3);
    EXPECT_EQ(PaintOf(WorldTruck(), paths::kChassisBody), Colour("Blue"));
    EXPECT_EQ(ItemsIn(WorldTruck(), paths::kTopSlot), 1u);
}

struct PoorCase {
    float money;
    bool item;
};

class TooLittleMoneyTest : public TruckDetailTest,
                           public ::testing::WithParamInterface<PoorCase> {};

// Both cases answer Yes and must end in the refusal. With 2000 the item at 2500 is out of reach;
// with -1 nothing is chosen and the total is 0, so the debt itself is the reason.
TEST_P(TooLittleMoneyTest, StoresAndChargesNothing) {
    const PoorCase c = GetParam();
    OpenCustomise("Volvo", c.money);
    if (c.item) TryItem("Top", 1);
    Apply();
    EXPECT_TRUE(Shown(InCustomise("NoMoney")));
    EXPECT_EQ(Prefs::TruckTopItem(), 0);
    EXPECT_FALSE(Prefs::GetBoughtTopItem("Volvo", 1));
    EXPECT_FLOAT_EQ(Prefs::Money(), c.money);
    EXPECT_EQ(Customise().selectedTop, c.item ? 1 : 0) << "the choices stay";
}

// Short of an item's price; and in debt, where even a change that costs nothing is refused.
INSTANTIATE_TEST_SUITE_P(Balances, TooLittleMoneyTest,
                         ::testing::Values(PoorCase{2000, true}, PoorCase{-1, false}));

TEST_F(TruckDetailTest, ColoursTriedOnThePreviewNeverShowOnTheDrivenTruck) {
    OpenCustomise();
    const auto body = PaintOf(WorldTruck(), paths::kChassisBody);
    const auto cab = PaintOf(WorldTruck(), paths::kChassisHead);
    // The template is read too, since trucks are built from it: a colour written to a material
    // shared with it would show up on later ones.
    const auto model = PaintOf(platform::Resources::Load("Truck/Volvo"), paths::kChassisHead);
    TryBody("Blue");
    TryCab("Green");
    // Without these two, the checks below would also pass if the tries had done nothing.
    EXPECT_EQ(PaintOf(Preview(), paths::kChassisBody), Colour("Blue"));
    EXPECT_EQ(PaintOf(Preview(), paths::kChassisHead), Colour("Green"));
    Click(InCustomise("Close"));
    ClosePanel();
    EXPECT_EQ(PaintOf(WorldTruck(), paths::kChassisBody), body);
    EXPECT_EQ(PaintOf(WorldTruck(), paths::kChassisHead), cab);
    EXPECT_EQ(PaintOf(platform::Resources::Load("Truck/Volvo"), paths::kChassisHead), model);
    EXPECT_EQ(Prefs::TruckBottomColor(), "Red");
}

TEST_F(TruckDetailTest, AnItemWithoutAPlacementIsFittedStoredAndOwnedWhenPaidFor) {
    // The Daf has no placement row for middle item 3: it sits where its template puts it.
    OpenCustomise("Daf", 20000);
    TryItem("Middle", 3);
    EXPECT_EQ(Customise().selectedMiddle, 3);
    EXPECT_EQ(ItemsIn(Preview(), paths::kMiddleSlot), 1u);
    EXPECT_EQ(Total(), TotalOf(2700));
    Apply();
    EXPECT_EQ(Prefs::TruckMiddleItem(), 3);
    EXPECT_TRUE(Prefs::GetBoughtMiddleItem("Daf", 3));
    EXPECT_FLOAT_EQ(Prefs::Money(), 20000 - 2700);
    EXPECT_EQ(ItemsIn(WorldTruck(), paths::kMiddleSlot), 1u);
}

// A comma or a dot is taken as a thousands separator, so 2,500 and 2.500 both give 2500; 12,34 has
// two digits behind it and is refused. A label without digits, a minus, a space inside the number
// or a value beyond an int is refused too.
TEST_F(TruckDetailTest, APriceReadsFromItsLabelOrTheItemIsNotOffered) {
    const struct {
        const char* label;
        // Empty means no readable price. A 0 in its place would pass for a free item.
        std::optional<int> price;
    } cases[] = {
        {"€ 2,500", 2500}, {" € 2.500 ", 2500}, {"$900", 900},
        {"1200", 1200},    {"2.500,00", {}},    {"free", {}},
        {"", {}},          {"€ ", {}},          {"-500", {}},
        {"12,34", {}},     {"99999999999", {}}, {"2 500", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(TruckDetail::ParsePrice(c.label), c.price) << c.label;

    OpenCustomise();
    // The label is changed while the page is already open, so the price must be read when the item
    // is clicked.
    At<platform::Text>(InCustomise("Options/Top/1/Price")).text = "soon";
    TryItem("Top", 1);
    EXPECT_EQ(Customise().selectedTop, 0);
    EXPECT_EQ(ItemsIn(Preview(), paths::kTopSlot), 0u);
    EXPECT_EQ(Total(), TotalOf(0));
}

TEST_F(TruckDetailTest, TheFirstTruckCannotBeRepainted) {
    OpenCustomise("Renault");
    EXPECT_FALSE(Shown(InCustomise("Colors")));
    // The colour buttons are hidden, so the method is called directly: it has to refuse by itself.
    // An empty colour stands for nothing tried.
    Customise().ChangeColor("Blue");
    EXPECT_EQ(Total(), TotalOf(0));
    EXPECT_TRUE(Customise().selectedBottomColor.empty());
}

TEST_F(TruckDetailTest, ThePanelReopenedOnTheGarageShowsTheTrucksAndKeepsWhatWasTried) {
    OpenCustomise();
    const float reflection = 0.3f;
    ClosePanel();
    // Changed between two openings, so the page has to note the scene's value each time it opens;
    // one kept from the first opening would be put back below instead of 0.3.
    platform::RenderSettings::Current().reflectionIntensity = reflection;
    OpenPanel();
    Click(InGarage("CustomiseTab"));
    TryBody("Blue");
    // The whole panel is closed with the page still open, without its Close button, and this way
    // out must clear the stage and restore the reflections as well.
    ClosePanel();
    EXPECT_FALSE(Shown(paths::kTruckDetailStage));
    EXPECT_EQ(platform::RenderSettings::Current().reflectionIntensity, reflection);
    OpenPanel();
    EXPECT_TRUE(Shown(kMarket));
    EXPECT_FALSE(Shown(kCustomise));
    EXPECT_FALSE(Shown(paths::kTruckDetailStage));
    Click(InGarage("CustomiseTab"));
    EXPECT_TRUE(Shown(paths::kTruckDetailStage));
    EXPECT_EQ(Total(), TotalOf(500)) << "what was tried is still there";
}

TEST_F(TruckDetailTest, AnotherTruckFromTheMarketRebuildsThePreviewAndDropsWhatWasTried) {
    Prefs::SetTruckBought("Daf");
    OpenCustomise("Volvo");
    TryBody("Blue");
    // A Ref turns null once its object is gone, where a plain pointer would dangle and prove
    // nothing.
    const platform::Ref<GameObject> volvo = Preview();
    Click(InGarage("TrucksTab"));
    Click(Card("Daf"));
    Click(InMarket("Detail/Panel/DriveButton"));
    Click(InGarage("CustomiseTab"));
    Frames(1);
    EXPECT_EQ(volvo.get(), nullptr);
    EXPECT_EQ(Customise().truckName, "Daf");
    EXPECT_EQ(Total(), TotalOf(0));
    EXPECT_TRUE(Customise().selectedBottomColor.empty());
}

}  // namespace
}  // namespace fw::test
