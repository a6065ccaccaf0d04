/*
 * Checks the saved player profile from both sides: through the Prefs properties and through the
 * raw rows beneath them. The fixture opens a database in a new temporary directory and makes it
 * the current one; Prefs, PlainPrefs, ObscuredPrefs and the JSON dump then work on it, so it has
 * to be opened before they are called. Tables of cases pair a property with its default, with its
 * key and store, or with a bad value and its replacement. The keys are spelled out as literals
 * because a changed key would lose values that are already saved.
 */
#include "profile/prefs.h"

#include "platform/base/log.h"
#include "platform/store/prefs_store.h"
#include "platform/store/social_table.h"
#include "profile/profile_dump.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fw {
namespace {

namespace fs = std::filesystem;
using platform::ObscuredPrefs;
using platform::PlainPrefs;
using platform::PrefType;
using platform::PrefValue;
using platform::ProfileDatabase;
using platform::Quat;
using platform::Vec3;
using Store = Prefs::Store;

// Gives a test its own empty profile on disk. The fixture owns the database, while Prefs reaches
// it as the current one, so a test can write through one and read through the other.
class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to live in a
        // writable string; the finished name is then taken from it.
        std::string pattern = (fs::temp_directory_path() / "fw_prefs_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Reopen();
    }
    void TearDown() override {
        // The database is closed before its files are deleted. The error_code overload below keeps
        // a failed cleanup from throwing out of the test.
        db_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ProfileDatabase& Reopen() {
        // Closing first matters: the assignment alone would open the new database while the old
        // one still had the directory open.
        db_.reset();
        db_ = ProfileDatabase::Open(dir_);
        // Prefs finds its database through this pointer, so it has to be renewed with each
        // opening; ownership stays with db_.
        ProfileDatabase::SetCurrent(db_.get());
        return *db_;
    }
    // Goes round Prefs to the row itself, which shows what was saved before defaults or
    // conversions are applied.
    std::optional<PrefValue> Stored(Store store, const std::string& key, PrefType type) {
        return store == Store::Plain ? db_->ReadPlain(key, type) : db_->ReadObscured(key, type);
    }
    // Counts the rows of both stores together, so a test can notice an unexpected write to either
    // one.
    std::size_t RowCount() { return db_->ListPlain().size() + db_->ListObscured().size(); }

    fs::path dir_;
    std::unique_ptr<ProfileDatabase> db_;
};

// Turns a value into text for messages, and for the comparisons in the test of unusable values.
// std::visit hands over the type actually held, and "if constexpr" compiles one branch for it, so
// v.x is compiled for the vector types alone.
std::string Describe(const PrefValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // Quotes make an empty string or a blank at the end visible, as in "Refrigerated
                // ".
                return "\"" + v + "\"";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, Vec3>) {
                return fmt::format("({}, {}, {})", v.x, v.y, v.z);
            } else if constexpr (std::is_same_v<T, Quat>) {
                return fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w);
            } else {
                return fmt::format("{}", v);
            }
        },
        value);
}

// A property with the value a new profile must give. The getter is wrapped in a function because
// the table is built first and read later; its result goes into a PrefValue so that one loop can
// compare different types.
struct DefaultCase {
    const char* property;
    std::function<PrefValue()> read;
    // Equal variants hold the same type as well as the same value: an int 0 does not equal a float
    // 0.f. The literals in the tables are typed to match, such as std::int64_t{0} for Time.
    PrefValue expected;
};

TEST_F(ProfileTest, FreshProfileReadsAsANewPlayer) {
    // Some entries hang together: XpToLevelUp is 1000 because the default level is 1 and 200 * 1 +
    // 800 = 1000. Renault is the current truck although its bought flag reads false.
    const std::vector<DefaultCase> cases{
        {"Player", [] { return PrefValue(Prefs::Player()); }, std::string("Guest")},
        {"IsTrailerContacted", [] { return PrefValue(Prefs::IsTrailerContacted()); }, false},
        {"LastPosition", [] { return PrefValue(Prefs::LastPosition()); }, Vec3(0.f)},
        {"LastRotation", [] { return PrefValue(Prefs::LastRotation()); }, platform::kIdentity},
        {"LastTrailerRotation", [] { return PrefValue(Prefs::LastTrailerRotation()); },
         platform::kIdentity},
        {"Level", [] { return PrefValue(Prefs::Level()); }, 1},
        {"Xp", [] { return PrefValue(Prefs::Xp()); }, 0},
        {"XpToLevelUp", [] { return PrefValue(Prefs::XpToLevelUp()); }, 1000},
        {"Money", [] { return PrefValue(Prefs::Money()); }, 10000.f},
        {"FirstRun", [] { return PrefValue(Prefs::FirstRun()); }, true},
        {"CurrentTruck", [] { return PrefValue(Prefs::CurrentTruck()); }, std::string("Renault")},
        {"Time", [] { return PrefValue(Prefs::Time()); }, std::int64_t{0}},
        {"CurrentCity", [] { return PrefValue(Prefs::CurrentCity()); }, std::string()},
        {"NavPercentage", [] { return PrefValue(Prefs::NavPercentage()); }, std::string()},
        {"CompetedJobs", [] { return PrefValue(Prefs::CompetedJobs()); }, 0},
        {"DistanceDriven", [] { return PrefValue(Prefs::DistanceDriven()); }, 0},
        {"MoneyEarnt", [] { return PrefValue(Prefs::MoneyEarnt()); }, 0.f},
        {"MoneySpent", [] { return PrefValue(Prefs::MoneySpent()); }, 0.f},
        {"Quality", [] { return PrefValue(Prefs::Quality()); }, std::string("High")},
        {"Shadows", [] { return PrefValue(Prefs::Shadows()); }, std::string("On")},
        {"Grass", [] { return PrefValue(Prefs::Grass()); }, std::string("On")},
        {"ColorGrading", [] { return PrefValue(Prefs::ColorGrading()); }, false},
        {"Bloom", [] { return PrefValue(Prefs::Bloom()); }, false},
        {"Audio", [] { return PrefValue(Prefs::Audio()); }, 1.f},
        {"Sensitivity", [] { return PrefValue(Prefs::Sensitivity()); }, 0.f},
        {"Resolution", [] { return PrefValue(Prefs::Resolution()); }, 1.5f},
        {"Controller", [] { return PrefValue(Prefs::Controller()); }, 2},
        {"Gear", [] { return PrefValue(Prefs::Gear()); }, std::string("Auto")},
        {"Camera", [] { return PrefValue(Prefs::Camera()); }, 1},
        {"TrailerDamage", [] { return PrefValue(Prefs::TrailerDamage()); }, 1.f},
        {"member", [] { return PrefValue(Prefs::member()); }, true},
        {"TruckDamage", [] { return PrefValue(Prefs::TruckDamage()); }, 1.f},
        {"Fuel", [] { return PrefValue(Prefs::Fuel()); }, 1.f},
        {"TruckTopColor", [] { return PrefValue(Prefs::TruckTopColor()); }, std::string("Red")},
        {"TruckBottomColor", [] { return PrefValue(Prefs::TruckBottomColor()); },
         std::string("Red")},
        {"TruckMiddleItem", [] { return PrefValue(Prefs::TruckMiddleItem()); }, 0},
        {"TruckBottomItem", [] { return PrefValue(Prefs::TruckBottomItem()); }, 0},
        {"TruckTopItem", [] { return PrefValue(Prefs::TruckTopItem()); }, 0},
        {"TruckBought(Renault)", [] { return PrefValue(Prefs::GetTruckBought("Renault")); }, false},
        {"Job.Name", [] { return PrefValue(Prefs::Job::Name()); }, std::string()},
        {"Job.JobID", [] { return PrefValue(Prefs::Job::JobID()); }, 0},
        {"Job.From", [] { return PrefValue(Prefs::Job::From()); }, std::string()},
        {"Job.To", [] { return PrefValue(Prefs::Job::To()); }, std::string()},
        {"Job.Reward", [] { return PrefValue(Prefs::Job::Reward()); }, 1.f},
        {"Job.Km", [] { return PrefValue(Prefs::Job::Km()); }, 0},
        {"Job.Time", [] { return PrefValue(Prefs::Job::Time()); }, std::int64_t{0}},
    };
    for (const DefaultCase& c : cases) {
        const PrefValue value = c.read();
        EXPECT_EQ(value, c.expected) << c.property << " reads " << Describe(value);
    }
    // The defaults are supplied on reading. A getter that saved its default would leave rows here.
    EXPECT_EQ(RowCount(), 0u) << "reading the profile stores nothing";
}

// A property with one write, the store and key where that write must land, and the raw value
// expected there. For the On/Off settings that are read as bool, the raw value is text.
struct KeyCase {
    const char* property;
    std::function<void()> write;
    std::function<PrefValue()> read;
    Store store;
    const char* key;
    PrefValue stored;
};

// Every property is kept under its own key, in its own store, with its own type, and reads back
// unchanged: no clamping (a negative balance, a tank above full), no conversion but "On"/"Off".
TEST_F(ProfileTest, EachPropertyIsKeptUnderItsKeyAndReadsBackUnchanged) {
    const Vec3 position(1250.5f, 0.f, -3.25f);
    // Two components of 0.7071068 give a length of about 1, so this counts as a usable rotation;
    // one of zero length would be read as the identity.
    const Quat rotation(0.7071068f, 0.f, 0.7071068f, 0.f);
    // The order of the entries matters. Per-truck keys end in the current truck's name, here the
    // default "Renault", so CurrentTruck comes last: switching to "Volvo" earlier would move the
    // per-truck keys that follow.
    const std::vector<KeyCase> cases{
        {"Player", [] { Prefs::SetPlayer("Ana"); }, [] { return PrefValue(Prefs::Player()); },
         Store::Plain, "rp1lsadl", std::string("Ana")},
        {"IsTrailerContacted", [] { Prefs::SetIsTrailerContacted(true); },
         [] { return PrefValue(Prefs::IsTrailerContacted()); }, Store::Obscured, "acabaacoo", true},
        {"LastPosition", [&] { Prefs::SetLastPosition(position); },
         [] { return PrefValue(Prefs::LastPosition()); }, Store::Obscured, "ens324oner23",
         position},
        {"LastRotation", [&] { Prefs::SetLastRotation(rotation); },
         [] { return PrefValue(Prefs::LastRotation()); }, Store::Obscured, "en3ss324123", rotation},
        {"LastTrailerRotation", [&] { Prefs::SetLastTrailerRotation(rotation); },
         [] { return PrefValue(Prefs::LastTrailerRotation()); }, Store::Obscured, "e123n3ss324123",
         rotation},
        {"Level", [] { Prefs::SetLevel(7); }, [] { return PrefValue(Prefs::Level()); },
         Store::Obscured, "sdfk3456kdkf34", 7},
        {"Xp", [] { Prefs::SetXp(950); }, [] { return PrefValue(Prefs::Xp()); }, Store::Obscured,
         "ppsapd324x", 950},
        {"Money", [] { Prefs::SetMoney(-50.f); }, [] { return PrefValue(Prefs::Money()); },
         Store::Obscured, "s5sad342kksd", -50.f},
        {"FirstRun", [] { Prefs::SetFirstRun(false); }, [] { return PrefValue(Prefs::FirstRun()); },
         Store::Obscured, "fsfsaiir32sxsdi", false},
        {"Time", [] { Prefs::SetTime(638000000000000000); },
         [] { return PrefValue(Prefs::Time()); }, Store::Obscured, "zelidegtasd3",
         std::int64_t{638000000000000000}},
        {"CurrentCity", [] { Prefs::SetCurrentCity("Prague"); },
         [] { return PrefValue(Prefs::CurrentCity()); }, Store::Obscured, "knyasad3kkkg",
         std::string("Prague")},
        {"NavPercentage", [] { Prefs::SetNavPercentage("Berlin-Leipzig|0.25"); },
         [] { return PrefValue(Prefs::NavPercentage()); }, Store::Plain, "ncperd3asdk2",
         std::string("Berlin-Leipzig|0.25")},
        {"CompetedJobs", [] { Prefs::SetCompetedJobs(12); },
         [] { return PrefValue(Prefs::CompetedJobs()); }, Store::Obscured, "ooooocjonasd2", 12},
        {"DistanceDriven", [] { Prefs::SetDistanceDriven(4321); },
         [] { return PrefValue(Prefs::DistanceDriven()); }, Store::Obscured, "oooammasur343x",
         4321},
        {"MoneyEarnt", [] { Prefs::SetMoneyEarnt(123456.5f); },
         [] { return PrefValue(Prefs::MoneyEarnt()); }, Store::Obscured, "akms34smmsd", 123456.5f},
        {"MoneySpent", [] { Prefs::SetMoneySpent(99.25f); },
         [] { return PrefValue(Prefs::MoneySpent()); }, Store::Obscured, "srfask34k2x", 99.25f},
        {"Quality", [] { Prefs::SetQuality("Low"); }, [] { return PrefValue(Prefs::Quality()); },
         Store::Plain, "kl33440ddo", std::string("Low")},
        {"Shadows", [] { Prefs::SetShadows("Off"); }, [] { return PrefValue(Prefs::Shadows()); },
         Store::Plain, "ssgold334xv", std::string("Off")},
        {"Grass", [] { Prefs::SetGrass("Off"); }, [] { return PrefValue(Prefs::Grass()); },
         Store::Plain, "ssgold334grxv", std::string("Off")},
        {"ColorGrading", [] { Prefs::SetColorGrading(true); },
         [] { return PrefValue(Prefs::ColorGrading()); }, Store::Plain, "seklsln34x44",
         std::string("On")},
        {"Bloom", [] { Prefs::SetBloom(true); }, [] { return PrefValue(Prefs::Bloom()); },
         Store::Plain, "seklsln34x4blm4", std::string("On")},
        {"Audio", [] { Prefs::SetAudio(0.5f); }, [] { return PrefValue(Prefs::Audio()); },
         Store::Plain, "sssveerrr3xahyj", 0.5f},
        {"Sensitivity", [] { Prefs::SetSensitivity(0.75f); },
         [] { return PrefValue(Prefs::Sensitivity()); }, Store::Plain, "hasss3ssmm3112", 0.75f},
        {"Resolution", [] { Prefs::SetResolution(0.f); },
         [] { return PrefValue(Prefs::Resolution()); }, Store::Plain, "xjjsj44jcozbun", 0.f},
        {"Controller", [] { Prefs::SetController(0); },
         [] { return PrefValue(Prefs::Controller()); }, Store::Plain, "dirbutgtysx", 0},
        {"Gear", [] { Prefs::SetGear("Manual"); }, [] { return PrefValue(Prefs::Gear()); },
         Store::Plain, "dirbutgtysgrx", std::string("Manual")},
        {"Camera", [] { Prefs::SetCamera(-3); }, [] { return PrefValue(Prefs::Camera()); },
         Store::Plain, "nerdenbbaj3jajj3", -3},
        {"TrailerDamage", [] { Prefs::SetTrailerDamage(-0.2f); },
         [] { return PrefValue(Prefs::TrailerDamage()); }, Store::Plain, "tramrkeklm3598", -0.2f},
        {"member", [] { Prefs::SetMember(false); }, [] { return PrefValue(Prefs::member()); },
         Store::Obscured, "asd3dd4rkk3k34kkdlxczxc", false},
        {"TruckDamage", [] { Prefs::SetTruckDamage(0.4f); },
         [] { return PrefValue(Prefs::TruckDamage()); }, Store::Plain, "sdm33433mrikelmRenault",
         0.4f},
        {"Fuel", [] { Prefs::SetFuel(1.5f); }, [] { return PrefValue(Prefs::Fuel()); },
         Store::Plain, "f33o495959ldsall3Renault", 1.5f},
        {"TruckTopColor", [] { Prefs::SetTruckTopColor("Blue"); },
         [] { return PrefValue(Prefs::TruckTopColor()); }, Store::Plain,
         "sdm33433clrmrikelmRenault", std::string("Blue")},
        {"TruckBottomColor", [] { Prefs::SetTruckBottomColor("Black"); },
         [] { return PrefValue(Prefs::TruckBottomColor()); }, Store::Plain,
         "sdm33433clrmrikelbmRenault", std::string("Black")},
        {"TruckMiddleItem", [] { Prefs::SetTruckMiddleItem(2); },
         [] { return PrefValue(Prefs::TruckMiddleItem()); }, Store::Plain,
         "sdm3sx33clrmrikelbmRenault", 2},
        {"TruckBottomItem", [] { Prefs::SetTruckBottomItem(3); },
         [] { return PrefValue(Prefs::TruckBottomItem()); }, Store::Plain,
         "bot3sx33clrmrikelbmRenault", 3},
        {"TruckTopItem", [] { Prefs::SetTruckTopItem(1); },
         [] { return PrefValue(Prefs::TruckTopItem()); }, Store::Plain,
         "tot3sx33clrmrikelbmRenault", 1},
        {"Job.Name", [] { Prefs::Job::SetName("Refrigerated "); },
         [] { return PrefValue(Prefs::Job::Name()); }, Store::Obscured, "tnasdas",
         std::string("Refrigerated ")},
        {"Job.JobID", [] { Prefs::Job::SetJobID(17); },
         [] { return PrefValue(Prefs::Job::JobID()); }, Store::Obscured, "cwerjoasd", 17},
        {"Job.From", [] { Prefs::Job::SetFrom("Berlin"); },
         [] { return PrefValue(Prefs::Job::From()); }, Store::Obscured, "jfoeasmd",
         std::string("Berlin")},
        {"Job.To", [] { Prefs::Job::SetTo("Vienna"); }, [] { return PrefValue(Prefs::Job::To()); },
         Store::Obscured, "joasdkalsd", std::string("Vienna")},
        {"Job.Reward", [] { Prefs::Job::SetReward(2500.f); },
         [] { return PrefValue(Prefs::Job::Reward()); }, Store::Obscured, "rqwddnje", 2500.f},
        {"Job.Km", [] { Prefs::Job::SetKm(680); }, [] { return PrefValue(Prefs::Job::Km()); },
         Store::Obscured, "kaaaackkkkam", 680},
        {"Job.Time", [] { Prefs::Job::SetTime(-1); }, [] { return PrefValue(Prefs::Job::Time()); },
         Store::Obscured, "voovtmjb", std::int64_t{-1}},
        {"CurrentTruck", [] { Prefs::SetCurrentTruck("Volvo"); },
         [] { return PrefValue(Prefs::CurrentTruck()); }, Store::Obscured, "csad2334lkkdnfnns2",
         std::string("Volvo")},
    };
    for (const KeyCase& c : cases) {
        // Rows from earlier entries stay, so the count is compared with the one just before the
        // write. A property that shared a key with an earlier one would overwrite that row and add
        // none.
        const std::size_t rowsBefore = RowCount();
        c.write();
        EXPECT_EQ(RowCount(), rowsBefore + 1) << c.property << " writes one key";
        const auto stored = Stored(c.store, c.key, platform::TypeOf(c.stored));
        // ASSERT ends the test at the first missing key, because the next line reads the contents
        // of the optional.
        ASSERT_TRUE(stored.has_value()) << c.property << " is not under " << c.key;
        EXPECT_EQ(*stored, c.stored) << c.property;
        // The On/Off settings store the text and read the bool.
        const PrefValue expected =
            c.stored == PrefValue(std::string("On")) ? PrefValue(true) : c.stored;
        const PrefValue back = c.read();
        EXPECT_EQ(back, expected) << c.property << " reads back " << Describe(back);
    }
}

TEST_F(ProfileTest, PerTruckValuesFollowTheCurrentTruck) {
    Prefs::SetFuel(0.3f);
    Prefs::SetTruckDamage(0.6f);
    Prefs::SetTruckTopColor("Blue");
    Prefs::SetTruckBottomColor("Black");
    Prefs::SetTruckMiddleItem(2);
    Prefs::SetTruckBottomItem(1);
    Prefs::SetTruckTopItem(3);
    // The welcome scene records the colours of every truck it lists on the first launch.
    PlainPrefs::SetString("sdm33433clrmrikelmVolvo", "Green");
    // Written by full key, since the setters would reach the current truck's rows and not Volvo's.
    PlainPrefs::SetString("sdm33433clrmrikelbmVolvo", "White");

    // Nothing is copied on the switch. Volvo has no fuel, damage or item rows, so those read as
    // defaults (1.f and 0), while its colours come from the two rows above.
    Prefs::SetCurrentTruck("Volvo");
    EXPECT_EQ(Prefs::Fuel(), 1.f);
    EXPECT_EQ(Prefs::TruckDamage(), 1.f);
    EXPECT_EQ(Prefs::TruckTopColor(), "Green");
    EXPECT_EQ(Prefs::TruckBottomColor(), "White");
    EXPECT_EQ(Prefs::TruckMiddleItem(), 0);
    EXPECT_EQ(Prefs::TruckBottomItem(), 0);
    EXPECT_EQ(Prefs::TruckTopItem(), 0);
    Prefs::SetFuel(0.9f);
    EXPECT_EQ(PlainPrefs::GetFloat("f33o495959ldsall3Volvo", 0.f), 0.9f);

    // Renault's values come back as they were, with fuel at 0.3 in spite of the 0.9 just saved for
    // Volvo.
    Prefs::SetCurrentTruck("Renault");
    EXPECT_EQ(Prefs::Fuel(), 0.3f);
    EXPECT_EQ(Prefs::TruckDamage(), 0.6f);
    EXPECT_EQ(Prefs::TruckTopColor(), "Blue");
    EXPECT_EQ(Prefs::TruckBottomColor(), "Black");
    EXPECT_EQ(Prefs::TruckMiddleItem(), 2);
    EXPECT_EQ(Prefs::TruckBottomItem(), 1);
    EXPECT_EQ(Prefs::TruckTopItem(), 3);
}

struct OwnershipCase {
    const char* operation;
    std::function<void()> set;
    std::function<bool()> get;
    const char* key;
};

TEST_F(ProfileTest, OwnershipFlagsUseTheJoinedKeys) {
    // Keys are joined from fixed pieces, the truck name and, for items, the number. The truck flag
    // and the middle item flag differ in just that number: "ac3xap34Volvoaasd334" against
    // "ac3xap34Volvoa2asd334".
    const std::vector<OwnershipCase> cases{
        {"truck", [] { Prefs::SetTruckBought("Volvo"); },
         [] { return Prefs::GetTruckBought("Volvo"); }, "ac3xap34Volvoaasd334"},
        {"middle item", [] { Prefs::SetBoughtMiddleItem("Volvo", 2); },
         [] { return Prefs::GetBoughtMiddleItem("Volvo", 2); }, "ac3xap34Volvoa2asd334"},
        {"bottom item", [] { Prefs::SetBoughtBottomItem("Volvo", 2); },
         [] { return Prefs::GetBoughtBottomItem("Volvo", 2); }, "acbx3xap34Volvos2acbx3xap34"},
        {"top item", [] { Prefs::SetBoughtTopItem("Volvo", 2); },
         [] { return Prefs::GetBoughtTopItem("Volvo", 2); }, "a23sc3xap34Volvoa2a23sc3xap34"},
    };
    for (const OwnershipCase& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_FALSE(c.get());
        // Setter and getter are tried separately against the literal key. Testing one through the
        // other would still pass if both used the same wrong key.
        ObscuredPrefs::SetBool(c.key, true);
        EXPECT_TRUE(c.get()) << "the get reads " << c.key;
        ObscuredPrefs::SetBool(c.key, false);
        EXPECT_FALSE(c.get());
        c.set();
        EXPECT_TRUE(ObscuredPrefs::GetBool(c.key, false)) << "the set writes " << c.key;
    }
    // Buying bottom item 2 for Volvo says nothing about item 3, and "Volv" does not match the
    // longer name.
    EXPECT_FALSE(Prefs::GetBoughtBottomItem("Volvo", 3));
    EXPECT_FALSE(Prefs::GetBoughtBottomItem("Volv", 2));
}

TEST_F(ProfileTest, TruckFlagIsNotTouchedByItemFlagsOfTheSameTruck) {
    // Nine item flags are set before the truck flag is read. The keys are close to each other: a
    // middle item write that dropped its number would mark the truck itself as bought.
    for (int item = 1; item <= 3; ++item) {
        Prefs::SetBoughtMiddleItem("Volvo", item);
        Prefs::SetBoughtBottomItem("Volvo", item);
        Prefs::SetBoughtTopItem("Volvo", item);
    }
    EXPECT_FALSE(Prefs::GetTruckBought("Volvo"));
    Prefs::SetTruckBought("Volvo");
    EXPECT_TRUE(Prefs::GetTruckBought("Volvo"));
    EXPECT_TRUE(Prefs::GetBoughtMiddleItem("Volvo", 3));
}

TEST_F(ProfileTest, TruckAndTrailerOfOneNameShareOneFlag) {
    // The market records a bought trailer under its catalogue name; a truck of that name reads it.
    Prefs::SetTruckBought("CurtainSide");
    EXPECT_TRUE(Prefs::GetTruckBought("CurtainSide"));
    // One row serves both meanings, so a truck and a trailer must not share a name unless they are
    // to be bought together.
    EXPECT_EQ(RowCount(), 1u);
}

TEST_F(ProfileTest, OnOffSettingsAreTrueOnlyForExactlyOn) {
    struct Case {
        const char* stored;
        bool reads;
    };
    // The stored text is compared exactly: other letter cases, a blank at the end, an empty text
    // and "1" are read as off.
    const std::vector<Case> cases{{"On", true},   {"on", false},  {"ON", false}, {"oN", false},
                                  {"On ", false}, {"Off", false}, {"", false},   {"1", false}};
    for (const Case& c : cases) {
        PlainPrefs::SetString("seklsln34x44", c.stored);
        PlainPrefs::SetString("seklsln34x4blm4", c.stored);
        EXPECT_EQ(Prefs::ColorGrading(), c.reads) << '"' << c.stored << '"';
        EXPECT_EQ(Prefs::Bloom(), c.reads) << '"' << c.stored << '"';
    }
    // Switching off saves the text "Off"; the row is not removed.
    Prefs::SetColorGrading(false);
    EXPECT_FALSE(Prefs::ColorGrading());
    EXPECT_EQ(PlainPrefs::GetString("seklsln34x44"), "Off");
    // A number under this key is not taken as a yes, even if it is 1; the setting reads as off.
    PlainPrefs::SetInt("seklsln34x4blm4", 1);
    EXPECT_FALSE(Prefs::Bloom()) << "a number in place of the text";
}

TEST_F(ProfileTest, XpToLevelUpIsTwoHundredPerLevelAndEightHundred) {
    struct Case {
        int level;
        int xp;
    };
    // The rule is 200 * level + 800, so level 10 gives 2800 and level -4 gives 0. Negative results
    // are kept, as -200 for level -5. At the ends of the int range the product no longer fits, so
    // the result is held at the nearest limit and does not wrap.
    const std::vector<Case> cases{
        {1, 1000},
        {2, 1200},
        {10, 2800},
        {0, 800},
        {-4, 0},
        {-5, -200},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        Prefs::SetLevel(c.level);
        EXPECT_EQ(Prefs::XpToLevelUp(), c.xp) << "level " << c.level;
    }
}

TEST_F(ProfileTest, FlagNamesAreStoredUnderTheirKeys) {
    // Written through the named constant and read through the literal key, so a change to the
    // constant is noticed.
    PlainPrefs::SetInt(Prefs::kOnTheRoadDone, 1);
    PlainPrefs::SetInt(Prefs::kAccidentCount, 4);
    EXPECT_EQ(PlainPrefs::GetInt("ondsad3k3kk3xylcn"), 1);
    EXPECT_EQ(PlainPrefs::GetInt("asdasakazaasdasdk3tim"), 4);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kClumsyDriverDone), 0);
}

// Parsing the dump also checks that it is valid JSON: parse throws on bad text, and gtest reports
// the exception as a failure.
nlohmann::json Dump() {
    return nlohmann::json::parse(DumpProfileJson());
}

TEST_F(ProfileTest, DumpOfAFreshProfileShowsEveryPropertyAtItsDefault) {
    // The row sections are empty because nothing is saved yet, while the properties section is
    // filled with the defaults.
    const nlohmann::json dump = Dump();
    EXPECT_TRUE(dump.at("plain").empty());
    EXPECT_TRUE(dump.at("obscured").empty());
    EXPECT_TRUE(dump.at("unreadable").empty());
    const nlohmann::json& p = dump.at("properties");
    // The size is compared with the property list, so a property missing from the dump is noticed
    // even if it has no line below.
    EXPECT_EQ(p.size(), Prefs::Properties().size());
    // nlohmann compares integers and floating numbers by value, so 10000 matches a balance held as
    // float.
    EXPECT_EQ(p.at("Money"), 10000);
    EXPECT_EQ(p.at("Level"), 1);
    EXPECT_EQ(p.at("Xp"), 0);
    EXPECT_EQ(p.at("CurrentTruck"), "Renault");
    EXPECT_EQ(p.at("Quality"), "High");
    EXPECT_EQ(p.at("Resolution"), 1.5);
    EXPECT_EQ(p.at("Controller"), 2);
    EXPECT_EQ(p.at("Camera"), 1);
    EXPECT_EQ(p.at("member"), true);
    EXPECT_EQ(p.at("ColorGrading"), false);
    EXPECT_EQ(p.at("Fuel"), 1);
    EXPECT_EQ(p.at("TruckTopColor"), "Red");
    EXPECT_EQ(p.at("Job.Name"), "");
    EXPECT_EQ(p.at("Job.Reward"), 1);
    EXPECT_EQ(p.at("LastRotation"), nlohmann::json({{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}));
    EXPECT_EQ(RowCount(), 0u) << "dumping stores nothing";
}

TEST_F(ProfileTest, DumpShowsTheGameServicesScoresAndAchievements) {
    // Both parts are present even without entries, as empty objects rather than null or absent.
    EXPECT_EQ(Dump().at("gameServices"),
              nlohmann::json({{"scores", nlohmann::json::object()},
                              {"achievements", nlohmann::json::object()}}));
    platform::SocialTable social;
    ASSERT_TRUE(social.SubmitScore("leaderboard_km_driven", 1200));
    ASSERT_TRUE(social.SubmitProgress("ontheroad", 100));
    ASSERT_TRUE(social.SubmitProgress("trucker2", 42.5));
    EXPECT_EQ(Dump().at("gameServices"),
              nlohmann::json({{"scores", {{"leaderboard_km_driven", 1200}}},
                              {"achievements", {{"ontheroad", 100}, {"trucker2", 42.5}}}}));
}

TEST_F(ProfileTest, DumpNamesTheStoredKeysItKnows) {
    Prefs::SetMoney(12.5f);
    Prefs::SetTruckBought("Volvo");
    Prefs::SetBoughtMiddleItem("Volvo", 2);
    // A name ending in digits and a negative number test the way back from key to name: the truck
    // has to come out as FH16 and the item as -1.
    Prefs::SetBoughtTopItem("FH16", -1);
    Prefs::SetCurrentTruck("Volvo");
    Prefs::SetFuel(0.25f);
    Prefs::SetAudio(0.1f);
    Prefs::SetColorGrading(true);
    PlainPrefs::SetInt(Prefs::kOnTheRoadDone, 1);
    PlainPrefs::SetString(Prefs::kLang, "en");
    PlainPrefs::SetInt("someone-else", 3);
    // The setter writes item 2 as "a2", so a key with "a02" was not made by it. It has to stay
    // under its raw key; naming it BoughtMiddleItem(Volvo, 2) would clash with the real entry.
    ObscuredPrefs::SetBool("ac3xap34Volvoa02asd334", true);

    const nlohmann::json dump = Dump();
    const nlohmann::json expectedObscured = {
        {"Money", 12.5},
        {"TruckBought(Volvo)", true},
        {"BoughtMiddleItem(Volvo, 2)", true},
        {"BoughtTopItem(FH16, -1)", true},
        {"CurrentTruck", "Volvo"},
        {"ac3xap34Volvoa02asd334", true},
    };
    // Audio was saved as 0.1f, which widened to double is about 0.100000001. Matching 0.1 here
    // requires the dump to write floats in their short decimal form.
    const nlohmann::json expectedPlain = {
        {"Fuel(Volvo)", 0.25}, {"Audio", 0.1}, {"ColorGrading", "On"},
        {"OnTheRoadDone", 1},  {"lang", "en"}, {"someone-else", 3},
    };
    EXPECT_EQ(dump.at("obscured"), expectedObscured) << dump.at("obscured").dump();
    EXPECT_EQ(dump.at("plain"), expectedPlain) << dump.at("plain").dump();
    EXPECT_EQ(dump.at("properties").at("Fuel"), 0.25)
        << "per-truck properties are the current truck's";
    // The same setting appears in two forms: the saved text "On" in the plain section and the bool
    // here.
    EXPECT_EQ(dump.at("properties").at("ColorGrading"), true);
    // A known key is replaced by its name, so the raw money key must not occur anywhere in the
    // dump's text.
    EXPECT_EQ(dump.dump().find("s5sad342kksd"), std::string::npos);
}

TEST_F(ProfileTest, DumpListsObscuredRowsItCannotUnseal) {
    Prefs::SetMoney(1.f);
    db_.reset();
    // Removed while the database is closed. Without this file the obscured row cannot be read when
    // the directory is opened again.
    fs::remove(dir_ / "profile.key");
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    Reopen();
    platform::SetLogSink({});
    const nlohmann::json dump = Dump();
    // The row is not dropped silently: it is counted as unreadable, and the getter falls back to
    // its default of 10000 instead of the saved 1.
    EXPECT_EQ(dump.at("unreadable").size(), 1u);
    EXPECT_TRUE(dump.at("obscured").empty());
    EXPECT_EQ(dump.at("properties").at("Money"), 10000);
}

struct UnusableCase {
    const char* what;
    Store store;
    const char* key;
    PrefValue stored;
    std::function<PrefValue()> read;
    PrefValue expected;
};

// Values that would freeze the truck or hang the traffic read as their defaults (the spawn point,
// an upright truck) and are logged once, however often they are read; none is saved as it is.
TEST_F(ProfileTest, StoredValuesOutsideTheWorldOrNotNumbersReadAsDefaultsAndAreNotSaved) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto position = [] { return PrefValue(Prefs::LastPosition()); };
    const auto rotation = [] { return PrefValue(Prefs::LastRotation()); };
    // The first three entries use one key, yet each expects a warning of its own, so a new bad
    // value under the same key has to be logged again.
    const std::vector<UnusableCase> cases{
        {"far away", Store::Obscured, "ens324oner23", Vec3(1e11f, 0, 2e3f), position, Vec3(0.f)},
        {"not a number", Store::Obscured, "ens324oner23", Vec3(nan, 0, 0), position, Vec3(0.f)},
        {"infinite", Store::Obscured, "ens324oner23", Vec3(0, -inf, 0), position, Vec3(0.f)},
        {"rotation not a number", Store::Obscured, "en3ss324123", Quat(nan, 0, 0, 0), rotation,
         platform::kIdentity},
        {"rotation of zero length", Store::Obscured, "en3ss324123", Quat(0, 0, 0, 0), rotation,
         platform::kIdentity},
        {"money not a number", Store::Obscured, "s5sad342kksd", nan,
         [] { return PrefValue(Prefs::Money()); }, 10000.f},
        {"fuel infinite", Store::Plain, "f33o495959ldsall3Renault", inf,
         [] { return PrefValue(Prefs::Fuel()); }, 1.f},
    };
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        // The sink keeps a reference to the local list, so it has to be replaced before the list
        // goes out of scope at the end of the pass.
        platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
            if (level >= platform::LogLevel::Warning) warnings.emplace_back(text);
        });
        // Written through the database, because the Prefs setters would already replace such
        // values with defaults.
        if (c.store == Store::Plain) {
            db_->WritePlain(c.key, c.stored);
        } else {
            db_->WriteObscured(c.key, c.stored);
        }
        // Three reads stand for three frames; a getter that logged on each of them would give 3
        // warnings below.
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Describe(c.read()), Describe(c.expected));
        EXPECT_EQ(warnings.size(), 1u);
        platform::SetLogSink({});
    }

    // A value that went bad in play is saved as its default, so the next start is a sound one
    // (the truck at the spawn point, upright, with a full tank).
    Prefs::SetLastPosition(Vec3(120, 0, -40));
    // The good position saved just before tells two behaviours apart: the bad one must be stored
    // as the default, not skipped with (120, 0, -40) left in place. The fuel of 0.5 below plays
    // the same part.
    Prefs::SetLastPosition(Vec3(nan, 0, 0));
    Prefs::SetLastRotation(Quat(nan, nan, nan, nan));
    Prefs::SetFuel(0.5f);
    Prefs::SetFuel(nan);
    // Reads the row itself, since the getter would hide a bad value by returning the default.
    const auto stored = db_->ReadObscured("ens324oner23", PrefType::Vec3);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(Describe(*stored), Describe(Vec3(0.f)));
    EXPECT_EQ(Describe(PrefValue(Prefs::LastRotation())), Describe(PrefValue(platform::kIdentity)));
    EXPECT_EQ(Prefs::Fuel(), 1.f);
}

}  // namespace
}  // namespace fw
