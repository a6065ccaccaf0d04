// The truck's paint and bolt-on items, the truck named by the profile, and the quality tiers.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "frontend/setting_menu_buttons.h"
#include "platform/core/resources.h"
#include "platform/render/rendering.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"

namespace fw::test {
namespace {

using platform::GameObject;
using platform::MeshRenderer;
using platform::Resources;
using platform::Texture;

// Stores paint, items, truck name or quality tier in the profile, launches the scene and compares
// the truck with the assets it should have used. Textures and materials are compared by pointer,
// so these tests rely on repeated loads of one path giving the same object. Cab and body share one
// material when their colours match and have separate ones otherwise. SetUpgrade applies the
// profile again to the present truck, and SetTruck binds a truck that was put into the scene by
// other means.
MeshRenderer& Renderer(GameObject& truck, const char* part) {
    return *truck.transform().Find(part)->gameObject().GetComponent<MeshRenderer>();
}

// The colour lives in the detail texture of the material; null means that no paint texture is set.
std::shared_ptr<Texture> Detail(GameObject& truck, const char* part) {
    return Renderer(truck, part).sharedMaterial()->GetTexture("_DetailAlbedoMap");
}

std::shared_ptr<Texture> Paint(const char* colour) {
    return Resources::LoadAsset<Texture>(std::string("Truck/Colors/") + colour);
}

struct Colours {
    const char* top;
    const char* bottom;
};
void PrintTo(const Colours& c, std::ostream* os) {
    *os << c.top << "/" << c.bottom;
}

// MainSceneTest is also used for plain tests, so the parameter support is added beside it here.
class PaintTest : public MainSceneTest, public ::testing::WithParamInterface<Colours> {};

TEST_P(PaintTest, CabAndBodyTakeTheirColours) {
    const Colours& c = GetParam();
    Prefs::SetTruckTopColor(c.top);
    Prefs::SetTruckBottomColor(c.bottom);
    Launch();
    GameObject& truck = *Truck();
    // Grey is the bare finish: it has no paint texture, so null is expected where other colours
    // give one.
    const bool grey = std::string(c.top) == "Grey";
    EXPECT_EQ(Detail(truck, paths::kChassisHead), grey ? nullptr : Paint(c.top));
    // One side is made a std::string so that the text is compared and not the two pointers.
    if (std::string(c.top) == c.bottom) {
        // A single shared material is required here; two separate materials with equal textures
        // would fail.
        EXPECT_EQ(Renderer(truck, paths::kChassisBody).sharedMaterialPtr(),
                  Renderer(truck, paths::kChassisHead).sharedMaterialPtr());
    } else {
        EXPECT_NE(Renderer(truck, paths::kChassisBody).sharedMaterialPtr(),
                  Renderer(truck, paths::kChassisHead).sharedMaterialPtr());
        EXPECT_EQ(Detail(truck, paths::kChassisBody),
                  std::string(c.bottom) == "Grey" ? nullptr : Paint(c.bottom));
    }
}

// The rows cover a shared colour, two different ones, bare grey on both parts, and a bare body
// under a painted cab.
INSTANTIATE_TEST_SUITE_P(Colours, PaintTest,
                         ::testing::Values(Colours{"Red", "Red"}, Colours{"Blue", "Yellow"},
                                           Colours{"Grey", "Grey"}, Colours{"Red", "Grey"}));

TEST_F(MainSceneTest, ABodyInTheCabsColourFollowsTheCabWhenItIsRepainted) {
    Prefs::SetTruckTopColor("Yellow");
    Prefs::SetTruckBottomColor("Yellow");
    Launch();
    Prefs::SetTruckTopColor("Blue");
    Prefs::SetTruckBottomColor("Blue");
    // Repaints without a new launch. The two parts share one material at this point, and both must
    // come out blue.
    init().SetUpgrade();
    EXPECT_EQ(Detail(*Truck(), paths::kChassisBody), Paint("Blue"));
    EXPECT_EQ(Detail(*Truck(), paths::kChassisHead), Paint("Blue"));
}

TEST_F(MainSceneTest, PaintingTheTruckLeavesTheModelAndItsOtherCopiesAlone) {
    Prefs::SetTruckTopColor("Blue");
    Launch();
    // Load gives the model that trucks are copied from, not a copy, so a change to its material
    // would reach later copies too.
    GameObject& model = *Resources::Load("Truck/Renault");
    const auto modelPaint = Detail(model, paths::kChassisHead);
    GameObject& preview = platform::Instantiate(model);
    EXPECT_EQ(Detail(*Truck(), paths::kChassisHead), Paint("Blue"));
    // The model's paint was read after the launch, so if painting the truck had altered the model,
    // it would be blue already and fail here.
    EXPECT_NE(modelPaint, Paint("Blue"));
    EXPECT_EQ(Detail(model, paths::kChassisHead), modelPaint);
    EXPECT_EQ(Detail(preview, paths::kChassisHead), modelPaint);
}

TEST_F(MainSceneTest, UnknownPaintAndItemsLeaveTheTruckAsItIs) {
    Prefs::SetTruckTopColor("Purple");
    // The body's colour is valid on purpose: a cab colour that is not found must not stop the body
    // from being painted.
    Prefs::SetTruckBottomColor("Red");
    // One item number is too high and one negative; both slots must stay empty and the scene must
    // still start.
    Prefs::SetTruckTopItem(7);
    Prefs::SetTruckMiddleItem(-1);
    Launch();
    ASSERT_NE(Truck(), nullptr);
    // An unknown colour leaves the paint the model came with, which is not the same as clearing it
    // to null as grey does.
    EXPECT_EQ(Detail(*Truck(), paths::kChassisHead),
              Detail(*Resources::Load("Truck/Renault"), paths::kChassisHead));
    EXPECT_EQ(Detail(*Truck(), paths::kChassisBody), Paint("Red"));
    EXPECT_EQ(Truck()->transform().Find(paths::kTopSlot)->childCount(), 0u);
    EXPECT_EQ(Truck()->transform().Find(paths::kMiddleSlot)->childCount(), 0u);
    EXPECT_EQ(LoggedWith({"Purple"}), 1);
    EXPECT_EQ(LoggedWith({"Truck/Upgrade/Top/7"}), 1);
}

TEST_F(MainSceneTest, AnUnknownTruckNameDrivesTheFirstTruck) {
    // "Colors/Red" is a real path in the truck folder but leads to a texture, so finding something
    // under the stored name is not enough to accept it as a truck.
    for (const char* stored : {"Lorry", "Colors/Red", ""}) {
        Prefs::SetCurrentTruck(stored);
        Launch();
        ASSERT_NE(Truck(), nullptr) << stored;
        EXPECT_EQ(Truck()->name(), "Renault") << stored;
        // The replacement name is written back to the profile, so later reads no longer see the
        // bad one.
        EXPECT_EQ(Prefs::CurrentTruck(), "Renault") << stored;
    }
}

// slot picks the profile setting and the asset folder, while slotPath is the holder on the truck,
// so both must name the same place.
struct Fitting {
    const char* truck;
    const char* slot;
    const char* slotPath;
    int item;
};
void PrintTo(const Fitting& f, std::ostream* os) {
    *os << f.truck << " " << f.slot << " " << f.item;
}

class FittingTest : public MainSceneTest, public ::testing::WithParamInterface<Fitting> {};

TEST_P(FittingTest, TheItemSitsWhereItsRowSaysOrWhereItsModelPutsIt) {
    const Fitting& f = GetParam();
    Prefs::SetCurrentTruck(f.truck);
    const std::string slot = f.slot;
    if (slot == "Top") Prefs::SetTruckTopItem(f.item);
    if (slot == "Middle") Prefs::SetTruckMiddleItem(f.item);
    if (slot == "Bottom") Prefs::SetTruckBottomItem(f.item);
    Launch();
    init().SetUpgrade();  // fitting again replaces the fitted copy

    platform::Transform& holder = *Truck()->transform().Find(f.slotPath);
    // Exactly one child after two fittings shows that the second replaced the first and did not
    // stack on it.
    ASSERT_EQ(holder.childCount(), 1u);
    const platform::Transform& item = *holder.GetChild(0);
    const auto table = slot == "Top"      ? Custom::TopItemsPos()
                       : slot == "Middle" ? Custom::MiddleItemsPos()
                                          : Custom::BottomItemsPos();
    // Gives null when the table has no row for this truck and item; position, rotation and scale
    // then all come from the item's model.
    const Custom::UpgradePos* row = Custom::Find(table, f.truck, f.item);
    const platform::Transform& model =
        Resources::Load(fmt::format("Truck/Upgrade/{}/{}", slot, f.item))->transform();
    const platform::Vec3 pos = row ? row->pos : model.localPosition();
    const platform::Quat rot = row ? platform::Euler(row->rot) : model.localRotation();
    const platform::Vec3 scale = row ? row->scale : model.localScale();
    EXPECT_LT(glm::distance(item.localPosition(), pos), 1e-5f);
    // The absolute value accepts a quaternion and its negative, which describe the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(item.localRotation(), rot)), 1, 1e-5f);
    EXPECT_LT(glm::distance(item.localScale(), scale), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Items, FittingTest,
    ::testing::Values(Fitting{"Volvo", "Top", paths::kTopSlot, 1},
                      Fitting{"Volvo", "Middle", paths::kMiddleSlot, 1},
                      Fitting{"Renault", "Bottom", paths::kBottomSlot, 2},
                      // Daf has no third front item: its model's own placement.
                      Fitting{"Daf", "Middle", paths::kMiddleSlot, 3}));

TEST_F(MainSceneTest, SetTruckBindsTheTruckTheMarketPutInTheScene) {
    Launch();
    // The parent is fetched before the truck is destroyed, since it is reached through the truck,
    // and the new one goes under the same holder.
    platform::Transform& holder = *Truck()->transform().parent();
    platform::Destroy(Truck());
    Prefs::SetCurrentTruck("Volvo");
    Prefs::SetTruckTopColor("Yellow");
    Prefs::SetTruckTopItem(2);
    GameObject& volvo = platform::Instantiate(*Resources::Load("Truck/Volvo"), &holder);
    init().SetTruck();
    // The address is compared, so the scene must have let go of the destroyed truck and bound this
    // very copy.
    EXPECT_EQ(Truck(), &volvo);
    // The interior material has to be bound again as well, or the scene would keep the old
    // truck's.
    EXPECT_EQ(init().interior(), Renderer(volvo, paths::kCabInterior).sharedMaterialPtr());
    EXPECT_EQ(Detail(volvo, paths::kChassisHead), Paint("Yellow"));
    EXPECT_EQ(volvo.transform().Find(paths::kTopSlot)->childCount(), 1u);
}

// stored is the profile's text and level the engine's quality index; the last two fields say how
// the truck and trailer should be drawn.
struct Tier {
    const char* stored;
    int level;
    bool highlights;
    const char* trailerShader;
};
void PrintTo(const Tier& t, std::ostream* os) {
    *os << t.stored;
}

class QualityTest : public MainSceneTest, public ::testing::WithParamInterface<Tier> {};

TEST_P(QualityTest, TheStoredTierIsAppliedAtStart) {
    const Tier& tier = GetParam();
    Prefs::SetQuality(tier.stored);
    Prefs::SetFirstRun(false);
    GiveJob("CurtainSide", "Berlin", "Bremen", true);
    Launch();
    Frames(1);
    EXPECT_EQ(platform::QualitySettings::Current().level, tier.level);
    // The truck keeps its specular shader in all three tiers; the tier switches only its
    // highlights.
    for (const char* part : {paths::kChassisBody, paths::kChassisHead}) {
        const platform::Material& m = *Renderer(*Truck(), part).sharedMaterial();
        EXPECT_EQ(m.shader()->name(), "Standard (Specular setup)") << part;
        // The keyword is a negative one: it is on when highlights are off, so it must be the
        // opposite of the float below.
        EXPECT_EQ(m.IsKeywordEnabled("_SPECULARHIGHLIGHTS_OFF"), !tier.highlights) << part;
        EXPECT_EQ(m.GetFloat("_SpecularHighlights"), tier.highlights ? 1.f : 0.f) << part;
    }
    GameObject& trailer = *Trailer();
    // The trailer, unlike the truck, changes shader with the tier: the low one gives it the plain
    // mobile shader.
    EXPECT_EQ(Renderer(trailer, paths::kChassisBody).sharedMaterial()->shader()->name(),
              tier.trailerShader);
    EXPECT_EQ(Renderer(trailer, "Chassis/Body/Box").sharedMaterial()->shader()->name(),
              tier.trailerShader);
    // Applying the tier at start must not rewrite the stored choice.
    EXPECT_EQ(Prefs::Quality(), tier.stored);
}

INSTANTIATE_TEST_SUITE_P(Tiers, QualityTest,
                         ::testing::Values(Tier{"Low", 0, false, "Mobile/Diffuse"},
                                           Tier{"Medium", 3, true, "Standard"},
                                           Tier{"High", 6, true, "Standard"}));

TEST_F(MainSceneTest, TheHighTierNeedsATruck) {
    Launch();
    Prefs::SetQuality("Low");
    // Profile and engine are both put on the low tier first, so a change to either by the call
    // below would show.
    platform::QualitySettings::Current().SetQualityLevel(0);
    platform::Destroy(Truck());
    // Without a truck the request is refused as a whole: neither the engine's level nor the stored
    // tier may move, or the two would disagree.
    SettingMenuButtons::SetQuality("QualityHigh");
    EXPECT_EQ(platform::QualitySettings::Current().level, 0);
    EXPECT_EQ(Prefs::Quality(), "Low");
}

}  // namespace
}  // namespace fw::test
