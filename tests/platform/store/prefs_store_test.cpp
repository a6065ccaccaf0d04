/*
 * Exercises the profile store against real files in a temporary folder: values go in through the
 * static stores, which act on the current ProfileDatabase, and are read back after it has been
 * closed and reopened. The fixture owns that database and captures its warnings, so tests check
 * both what was read and what was reported. Between runs the tests alter the files as raw bytes or
 * through a second SQLite connection, which needs the database closed first. Tests of kills, file
 * permissions and a full disk fork a child that opens the profile itself and answers through a
 * pipe or its exit code.
 */
#include "platform/store/prefs_store.h"

#include "platform/base/log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fw::platform {
namespace {

namespace fs = std::filesystem;
using Blob = std::vector<unsigned char>;

// Picks the store a helper writes to or reads from. Plain takes strings, ints and floats;
// WriteThroughStore fails the test when given another type for it.
enum class Store { Plain, Obscured };

fs::path MakeTempDir() {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string. The
    // folder it makes is open to its owner alone, which matters to tests that read the profile as
    // another user.
    std::string pattern = (fs::temp_directory_path() / "fw_prefs_store_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return made ? fs::path(made) : fs::path();
}

// A file that cannot be opened reads as an empty string and raises no error.
std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& file, std::string_view bytes) {
    // An existing file keeps its mode and loses its old content; a missing one is created with the
    // default mode, so a key file written here for the first time is not private until its
    // permissions are set.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The files in `dir` whose names start with `prefix`, sorted.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting puts a name before the same name with a suffix, so a
    // database moved aside comes at index 0 and its "-wal" at index 1.
    std::sort(found.begin(), found.end());
    return found;
}

// Floats are compared by their bits, so NaN and -0 must come back exactly as written.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Int 3 and Long 3 are different values here. The std::get calls below also depend on this
    // check, since they read both sides as the type of `a`.
    if (a.index() != b.index()) return false;
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    switch (TypeOf(a)) {
        case PrefType::Float:
            return bits(std::get<float>(a)) == bits(std::get<float>(b));
        case PrefType::Vec3: {
            const Vec3 &x = std::get<Vec3>(a), &y = std::get<Vec3>(b);
            return bits(x.x) == bits(y.x) && bits(x.y) == bits(y.y) && bits(x.z) == bits(y.z);
        }
        case PrefType::Quat: {
            const Quat &x = std::get<Quat>(a), &y = std::get<Quat>(b);
            return bits(x.x) == bits(y.x) && bits(x.y) == bits(y.y) && bits(x.z) == bits(y.z) &&
                   bits(x.w) == bits(y.w);
        }
        default:
            return a == b;
    }
}

// Text for failure messages, not for comparing: a tiny float such as FLT_TRUE_MIN prints like
// zero, so a failed check may show two equal texts for values whose bits differ.
std::string Describe(const PrefValue& value) {
    switch (TypeOf(value)) {
        case PrefType::String:
            return "\"" + std::get<std::string>(value) + "\"";
        case PrefType::Int:
            return std::to_string(std::get<std::int32_t>(value));
        case PrefType::Float:
            return std::to_string(std::get<float>(value));
        case PrefType::Long:
            return std::to_string(std::get<std::int64_t>(value));
        case PrefType::Bool:
            return std::get<bool>(value) ? "true" : "false";
        case PrefType::Vec3: {
            const Vec3& v = std::get<Vec3>(value);
            return fmt::format("({}, {}, {})", v.x, v.y, v.z);
        }
        case PrefType::Quat: {
            const Quat& q = std::get<Quat>(value);
            return fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
        }
    }
    return "?";
}

// Writes through the static stores, as the game does.
void WriteThroughStore(Store store, const std::string& key, const PrefValue& value) {
    // Each path through this block leaves the function, so a value meant for the plain store
    // cannot fall through to the obscured setters below.
    if (store == Store::Plain) {
        switch (TypeOf(value)) {
            case PrefType::String:
                PlainPrefs::SetString(key, std::get<std::string>(value));
                return;
            case PrefType::Int:
                PlainPrefs::SetInt(key, std::get<std::int32_t>(value));
                return;
            case PrefType::Float:
                PlainPrefs::SetFloat(key, std::get<float>(value));
                return;
            default:
                // FAIL returns from this function, which is why it has to return void. The calling
                // test carries on, marked as failed.
                FAIL() << "the plain store keeps strings, ints and floats only";
        }
    }
    switch (TypeOf(value)) {
        case PrefType::String:
            ObscuredPrefs::SetString(key, std::get<std::string>(value));
            return;
        case PrefType::Int:
            ObscuredPrefs::SetInt(key, std::get<std::int32_t>(value));
            return;
        case PrefType::Float:
            ObscuredPrefs::SetFloat(key, std::get<float>(value));
            return;
        case PrefType::Long:
            ObscuredPrefs::SetLong(key, std::get<std::int64_t>(value));
            return;
        case PrefType::Bool:
            ObscuredPrefs::SetBool(key, std::get<bool>(value));
            return;
        case PrefType::Vec3:
            ObscuredPrefs::SetVec3(key, std::get<Vec3>(value));
            return;
        case PrefType::Quat:
            ObscuredPrefs::SetQuat(key, std::get<Quat>(value));
            return;
    }
}

std::optional<PrefValue> ReadBack(ProfileDatabase& db, Store store, const std::string& key,
                                  PrefType type) {
    // Asks the database directly because the static getters turn a missing or mistyped value into
    // a default, while here it shows as an empty optional.
    return store == Store::Plain ? db.ReadPlain(key, type) : db.ReadObscured(key, type);
}

// Collects log lines of level Warning and above for as long as it lives. The sink holds this
// object's address, so copying is disabled and the destructor clears the sink before the vector
// goes away.
class LogCapture {
  public:
    LogCapture() {
        SetLogSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    ~LogCapture() { SetLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Counts lines, not occurrences: a line that holds the fragment twice counts once.
    int CountMentioning(std::string_view fragment) const {
        return static_cast<int>(std::count_if(
            warnings.begin(), warnings.end(),
            [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
    }
    // Lines pile up over every reopening within a test. A test that checks one later step clears
    // this first.
    std::vector<std::string> warnings;
};

// Opens the profile file directly, as someone editing it by hand would.
class RawFile {
  public:
    explicit RawFile(const fs::path& file) {
        // SQLite creates a database when the file is missing, which the case that plants a foreign
        // database makes use of.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    // Closing the last connection to a database in write-ahead mode folds the log into the file.
    // An edit made through a temporary RawFile is therefore in profile.db when the statement ends.
    ~RawFile() { sqlite3_close(db_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        // SQLite allocated the message, so SQLite must free it; on success the pointer is still
        // null, which sqlite3_free accepts.
        sqlite3_free(error);
    }
    // Every obscured row as (id, name, value).
    std::vector<std::array<Blob, 3>> ObscuredRows() {
        std::vector<std::array<Blob, 3>> rows;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT id, name, value FROM obscured", -1, &s, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::array<Blob, 3> row;
            for (int c = 0; c < 3; ++c) {
                // The pointer is good only until the next step or finalize, so the bytes are
                // copied at once. An empty blob gives a null pointer and a length of 0, which
                // assigns an empty vector.
                const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(s, c));
                row[c].assign(data, data + sqlite3_column_bytes(s, c));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        return rows;
    }
    void SetObscuredColumn(const Blob& id, const char* column, const Blob& value) {
        sqlite3_stmt* s = nullptr;
        // A column name cannot be a bound parameter, so it is joined into the text; callers pass
        // literals. The id and the value are bound, so their bytes need no escaping.
        const std::string sql =
            std::string("UPDATE obscured SET ") + column + " = ?1 WHERE id = ?2";
        ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK);
        sqlite3_bind_blob(s, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(s, 2, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        // An UPDATE that matches no row also ends with SQLITE_DONE. This check catches a stale or
        // mistaken id, which would otherwise leave the file unedited and the test checking
        // nothing.
        EXPECT_EQ(sqlite3_changes(db_), 1);
        sqlite3_finalize(s);
    }

  private:
    sqlite3* db_ = nullptr;
};

// Gives each test a folder of its own and at most one open database, `db_`, which the static
// stores use. Tests may point `dir_` at another folder under `root_` before Reopen to work on a
// separate profile.
class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = MakeTempDir();
        // The profile sits one level down, so that copies, scratch folders and keys can lie beside
        // it and still be removed with `root_`.
        dir_ = root_ / "data";
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The database has to let go of its files before they are deleted. Removal takes an error
        // code so that a failure there does not throw out of TearDown.
        Close();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    ProfileDatabase& Reopen(const ProfileDatabase::Options& options = {}) {
        // Closing comes first because the assignment below would otherwise open the new database
        // while the old one still held the same file. A reference returned earlier dangles after
        // this call.
        Close();
        db_ = ProfileDatabase::Open(dir_, options);
        ProfileDatabase::SetCurrent(db_.get());
        return *db_;
    }
    void Close() { db_.reset(); }
    fs::path DatabaseFile() const { return dir_ / "profile.db"; }
    fs::path KeyFile() const { return dir_ / "profile.key"; }

    // The id of the obscured row that `write` adds. The game holds its file while open, so the
    // file is looked at between runs; the profile is open again afterwards.
    Blob RowAddedBy(const std::function<void()>& write) {
        // Finds the row by comparing the ids before and after the write, as the test cannot work
        // out an id from its key. The profile must have been opened once already, so that its
        // table exists and its key-check row counts as old. The write must add a new key:
        // overwriting an existing one adds no id and fails the check below.
        Close();
        std::set<Blob> before;
        for (auto& row : RawFile(DatabaseFile()).ObscuredRows()) before.insert(row[0]);
        Reopen();
        write();
        Close();
        Blob added;
        for (auto& row : RawFile(DatabaseFile()).ObscuredRows()) {
            if (!before.contains(row[0])) added = row[0];
        }
        EXPECT_FALSE(added.empty()) << "the write added no obscured row";
        Reopen();
        return added;
    }
    // Columns follow the order of ObscuredRows: 0 is the id, 1 the name and 2 the value. The
    // database must be closed, since this opens the file itself.
    Blob ObscuredColumn(const Blob& id, int column) {
        for (auto& row : RawFile(DatabaseFile()).ObscuredRows()) {
            if (row[0] == id) return row[column];
        }
        ADD_FAILURE() << "no such obscured row";
        return {};
    }

    fs::path root_;
    fs::path dir_;
    std::unique_ptr<ProfileDatabase> db_;
    LogCapture log_;
};

struct StoredCase {
    Store store;
    std::string key;
    PrefValue value;
};

// Covers the edges of each type: empty and non-ASCII text, the limits of the integers, and floats
// that ordinary comparison or printing would blur. Long, Bool, Vec3 and Quat go to the obscured
// store alone.
std::vector<StoredCase> EveryKindOfValue() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<StoredCase> cases;
    int n = 0;
    const auto add = [&](Store store, PrefValue value) {
        // The counter runs on across both stores, so no two cases share a number: the 20 plain
        // cases take plain0 to plain19, and the obscured ones start at obscured20.
        cases.push_back(
            {store, (store == Store::Plain ? "plain" : "obscured") + std::to_string(n++), value});
    };
    for (Store store : {Store::Plain, Store::Obscured}) {
        for (const char* text :
             {"", "Guest", "\xe5\x8c\x97\xe4\xba\xac Z\xc3\xbcrich", "a=1|b=2;c"}) {
            add(store, std::string(text));
        }
        // The explicit length of 8 keeps the NUL and the three letters after it; built from the
        // bare literal, the string would stop at "with".
        add(store, std::string("with\0nul", 8));
        for (std::int32_t i : {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()}) {
            add(store, i);
        }
        for (float f : {0.f, -0.f, 1.5f, -50.f, 0.1f, FLT_MAX, FLT_TRUE_MIN, inf, -inf, nan})
            add(store, f);
    }
    for (std::int64_t l :
         {std::int64_t{0}, std::int64_t{638000000000000000},
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        add(Store::Obscured, l);
    }
    add(Store::Obscured, true);
    add(Store::Obscured, false);
    add(Store::Obscured, Vec3(0.f));
    add(Store::Obscured, Vec3(1250.5f, -3.25f, 8e6f));
    add(Store::Obscured, Vec3(nan, -0.f, inf));
    add(Store::Obscured, kIdentity);
    add(Store::Obscured, Quat(0.7071068f, 0.f, 0.7071068f, 0.f));
    add(Store::Obscured, Quat(-1.f, 0.25f, -0.5f, nan));
    return cases;
}

TEST_F(PrefsStoreTest, EveryTypeComesBackExactlyAfterReopening) {
    const std::vector<StoredCase> cases = EveryKindOfValue();
    Reopen();
    for (const StoredCase& c : cases) WriteThroughStore(c.store, c.key, c.value);
    // All values are written in one run and read in the next, so a match shows that they came from
    // the files and not from memory.
    ProfileDatabase& db = Reopen();
    for (const StoredCase& c : cases) {
        const std::optional<PrefValue> back = ReadBack(db, c.store, c.key, TypeOf(c.value));
        // Must stop the test here, because the next check dereferences the optional.
        ASSERT_TRUE(back.has_value()) << c.key << " = " << Describe(c.value);
        EXPECT_TRUE(SameValue(*back, c.value))
            << c.key << ": wrote " << Describe(c.value) << ", read " << Describe(*back);
    }
    EXPECT_TRUE(log_.warnings.empty());
}

TEST_F(PrefsStoreTest, FreshProfileReadsTheDefaultsGiven) {
    Reopen();
    EXPECT_EQ(PlainPrefs::GetString("k", "High"), "High");
    EXPECT_EQ(PlainPrefs::GetString("k"), "");
    EXPECT_EQ(PlainPrefs::GetInt("k", 2), 2);
    EXPECT_EQ(PlainPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_FALSE(PlainPrefs::HasKey("k"));

    EXPECT_EQ(ObscuredPrefs::GetString("k", "Renault"), "Renault");
    EXPECT_EQ(ObscuredPrefs::GetInt("k", 1), 1);
    EXPECT_EQ(ObscuredPrefs::GetFloat("k", 10000.f), 10000.f);
    EXPECT_EQ(ObscuredPrefs::GetLong("k", 42), 42);
    EXPECT_TRUE(ObscuredPrefs::GetBool("k", true));
    EXPECT_EQ(ObscuredPrefs::GetVec3("k", Vec3(1, 2, 3)), Vec3(1, 2, 3));
    EXPECT_EQ(ObscuredPrefs::GetVec3("k"), Vec3(0.f));
    EXPECT_TRUE(IsIdentity(ObscuredPrefs::GetQuat("k")));
    EXPECT_FALSE(ObscuredPrefs::HasKey("k"));

    // Reading with a default stores nothing. The obscured listing is empty although a new profile
    // already has its key-check row, so listings leave that row out.
    EXPECT_TRUE(db_->ListPlain().empty());
    EXPECT_TRUE(db_->ListObscured().empty());
}

// Types are matched exactly and not converted, even where the number would fit: Int 3 does not
// read as Long 3. Each case also reads the value with its own type afterwards, to show that the
// mismatched read did not remove it.
TEST_F(PrefsStoreTest, ValueOfAnotherTypeReadsAsTheDefault) {
    struct Case {
        Store store;
        PrefValue written;
        PrefType readAs;
    };
    const std::vector<Case> cases{
        {Store::Plain, std::int32_t{3}, PrefType::Float},
        {Store::Plain, std::int32_t{3}, PrefType::String},
        {Store::Plain, 0.5f, PrefType::Int},
        {Store::Plain, std::string("1"), PrefType::Int},
        {Store::Obscured, std::int32_t{3}, PrefType::Long},
        {Store::Obscured, std::int64_t{3}, PrefType::Int},
        {Store::Obscured, 0.5f, PrefType::Int},
        {Store::Obscured, true, PrefType::Int},
        {Store::Obscured, Vec3(1.f), PrefType::Quat},
        {Store::Obscured, std::string("On"), PrefType::Bool},
    };
    ProfileDatabase& db = Reopen();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string key = "key" + std::to_string(i);
        WriteThroughStore(c.store, key, c.written);
        EXPECT_FALSE(ReadBack(db, c.store, key, c.readAs).has_value())
            << key << " " << Describe(c.written);
        EXPECT_TRUE(ReadBack(db, c.store, key, TypeOf(c.written)).has_value())
            << key << " was lost";
    }
    // The same rule through the static getters, where the mismatch shows as the caller's default:
    // 2 and not the stored 1.
    PlainPrefs::SetInt("Controller", 1);
    EXPECT_EQ(PlainPrefs::GetFloat("Controller", 2.f), 2.f);
    ObscuredPrefs::SetInt("Time", 5);
    EXPECT_EQ(ObscuredPrefs::GetLong("Time", 7), 7);
}

TEST_F(PrefsStoreTest, EditedObscuredValueReadsAsTheDefaultAndIsReportedOnce) {
    struct Case {
        const char* what;
        std::function<void(Blob&)> edit;
    };
    // A stored value begins with a 24-byte nonce, so index 24 is the first ciphertext byte, and
    // the tag comes last. The edits touch each of these parts and also the length, down to an
    // empty blob.
    const std::vector<Case> cases{
        {"a nonce byte flipped", [](Blob& b) { b[0] ^= 0x01; }},
        {"a ciphertext byte flipped", [](Blob& b) { b[24] ^= 0x80; }},
        {"the last tag byte flipped", [](Blob& b) { b.back() ^= 0x01; }},
        {"truncated by one byte", [](Blob& b) { b.pop_back(); }},
        {"truncated to the nonce", [](Blob& b) { b.resize(24); }},
        {"emptied", [](Blob& b) { b.clear(); }},
        {"one byte appended", [](Blob& b) { b.push_back(0); }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // The captured log is not cleared between cases, so each case needs its own key for the
        // count of its reports to start at zero.
        const std::string key = "s5sad342kksd" + std::to_string(i);
        Reopen();
        const Blob id = RowAddedBy([&] { ObscuredPrefs::SetFloat(key, 123456.f); });
        // RowAddedBy leaves the profile open, and the file must be free before it is edited.
        Close();
        Blob value = ObscuredColumn(id, 2);
        cases[i].edit(value);
        RawFile(DatabaseFile()).SetObscuredColumn(id, "value", value);

        Reopen();
        EXPECT_EQ(ObscuredPrefs::GetFloat(key, 10000.f), 10000.f);
        // The second read is deliberate: it must give the default again without adding a second
        // warning, which the count below checks.
        EXPECT_EQ(ObscuredPrefs::GetFloat(key, 10000.f), 10000.f);
        EXPECT_EQ(log_.CountMentioning(key), 1);
        ObscuredPrefs::SetFloat(key, 5.f);
        EXPECT_EQ(ObscuredPrefs::GetFloat(key, 10000.f), 5.f)
            << "a new write replaces the edited value";
    }
}

// Both values are genuine and sealed under the same key file, so what rejects the copy is that a
// sealed value is tied to the name it was written under. The row it was copied from still reads as
// before.
TEST_F(PrefsStoreTest, ValueCopiedToAnotherKeyReadsAsTheDefault) {
    Reopen();
    const Blob money = RowAddedBy([] { ObscuredPrefs::SetFloat("s5sad342kksd", 99999.f); });
    const Blob spent = RowAddedBy([] { ObscuredPrefs::SetFloat("srfask34k2x", 1.f); });
    Close();
    RawFile(DatabaseFile()).SetObscuredColumn(spent, "value", ObscuredColumn(money, 2));

    Reopen();
    EXPECT_EQ(ObscuredPrefs::GetFloat("srfask34k2x", 0.f), 0.f);
    EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 0.f), 99999.f);
}

TEST_F(PrefsStoreTest, ObscuredKeysAndValuesAreNotReadableInTheFile) {
    Reopen();
    ObscuredPrefs::SetFloat("s5sad342kksd", 10000.f);
    ObscuredPrefs::SetString("csad2334lkkdnfnns2", "SecretTruckName");
    PlainPrefs::SetString("kl33440ddo", "PlainQualityText");

    const auto profileBytes = [&] {
        std::string bytes;
        // The prefix also takes in the files SQLite keeps beside the database, such as "-wal".
        // While the profile is open, fresh values may be in the log alone, so searching profile.db
        // by itself could miss them.
        for (const fs::path& file : FilesStartingWith(dir_, "profile.db"))
            bytes += ReadFileBytes(file);
        return bytes;
    };
    // The Close at the end of the first pass makes the second look at the files of a closed
    // profile; closing again after the second pass does nothing.
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "while open" : "after closing");
        const std::string bytes = profileBytes();
        EXPECT_NE(bytes.find("PlainQualityText"), std::string::npos)
            << "the search itself must work";
        EXPECT_EQ(bytes.find("s5sad342kksd"), std::string::npos);
        EXPECT_EQ(bytes.find("csad2334lkkdnfnns2"), std::string::npos);
        EXPECT_EQ(bytes.find("SecretTruckName"), std::string::npos);
        Close();
    }
}

TEST_F(PrefsStoreTest, DamagedOrForeignFileIsMovedAsideAndTheProfileStartsFromDefaults) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> damage;
        // Whether the damage leaves a "-wal" file, which must then be moved aside together with
        // the database, making two files and not one.
        bool leavesLog;
    };
    const std::vector<Case> cases{
        {"garbage bytes with a garbage log beside them",
         [](const fs::path& file) {
             WriteFileBytes(file, std::string(10000, '\x5a'));
             WriteFileBytes(file.string() + "-wal", "not a log");
         },
         true},
        {"a database of something else",
         [](const fs::path& file) {
             // The old file is removed so that RawFile starts a new, valid SQLite database. It has
             // nothing wrong with it as a database, and has to be recognised as not being a
             // profile.
             fs::remove(file);
             RawFile(file).Exec(
                 "CREATE TABLE highscores(name TEXT, score INTEGER); INSERT INTO highscores "
                 "VALUES('a', 1);");
         },
         false},
        {"a page overwritten in the middle",
         [](const fs::path& file) {
             std::string bytes = ReadFileBytes(file);
             ASSERT_GT(bytes.size(), 4u * 4096u);
             // Overwrites bytes 8192 to 12287, the third page of 4096, and leaves the file header
             // whole, so the damage cannot be seen from the start of the file.
             std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\xab');
             WriteFileBytes(file, bytes);
         },
         false},
        {"a profile of a later schema",
         [](const fs::path& file) { RawFile(file).Exec("PRAGMA user_version = 99;"); }, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // A folder for each case keeps the counts of moved files apart. Opening has to create the
        // folder, as nothing here does.
        dir_ = root_ / ("case" + std::to_string(i));
        Reopen();
        PlainPrefs::SetString("kl33440ddo", "Low");
        ObscuredPrefs::SetFloat("s5sad342kksd", 5.f);
        // 200 rows of 100 characters come to 20000 bytes of text, more than the 16384 the
        // page-overwriting case requires.
        for (int row = 0; row < 200; ++row)
            PlainPrefs::SetString("filler" + std::to_string(row), std::string(100, 'f'));
        Close();
        cases[i].damage(DatabaseFile());
        // Taken after the damage and before the opening, so the comparison below shows that the
        // file was moved aside byte for byte, without repair.
        const std::string damagedBytes = ReadFileBytes(DatabaseFile());
        log_.warnings.clear();

        ProfileDatabase& db = Reopen();
        EXPECT_EQ(log_.CountMentioning("damaged"), 1);
        const std::vector<fs::path> aside = FilesStartingWith(dir_, "profile.db.damaged-");
        ASSERT_EQ(aside.size(), cases[i].leavesLog ? 2u : 1u);
        EXPECT_EQ(ReadFileBytes(aside[0]), damagedBytes);
        if (cases[i].leavesLog) {
            EXPECT_TRUE(aside[1].string().ends_with("-wal"));
        }
        EXPECT_EQ(PlainPrefs::GetString("kl33440ddo", "High"), "High");
        EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f), 10000.f);
        EXPECT_TRUE(db.ListPlain().empty());

        // The replacement must be a working profile: it keeps a new value over a reopening, and
        // that second opening moves nothing more aside.
        PlainPrefs::SetString("kl33440ddo", "Medium");
        Reopen();
        EXPECT_EQ(PlainPrefs::GetString("kl33440ddo", "High"), "Medium");
        EXPECT_EQ(FilesStartingWith(dir_, "profile.db.damaged-").size(), aside.size());
    }
}

TEST_F(PrefsStoreTest, EmptyFileIsKeptAsideAndANewProfileStartedWithAMessage) {
    // SQLite itself takes a zero-length file for a new database, so the store has to notice this
    // case on its own. It shares the notice for damaged profiles but is kept under an "empty-"
    // name.
    WriteFileBytes(DatabaseFile(), "");
    ProfileDatabase& db = Reopen();
    EXPECT_EQ(log_.CountMentioning("was empty"), 1);
    EXPECT_EQ(FilesStartingWith(dir_, "profile.db.empty-").size(), 1u);
    EXPECT_EQ(db.OpenNotice(), ProfileDatabase::Notice::ReplacedDamaged);
    PlainPrefs::SetInt("width", 1920);
    Reopen();
    EXPECT_EQ(PlainPrefs::GetInt("width", 0), 1920);
    // The notice belongs to the opening that made the replacement; the next one is ordinary.
    EXPECT_EQ(db_->OpenNotice(), ProfileDatabase::Notice::None);
}

TEST_F(PrefsStoreTest, KeyFileIsMadeOnFirstRunForTheOwnerOnly) {
    Reopen();
    struct stat info {};
    ASSERT_EQ(stat(KeyFile().c_str(), &info), 0);
    // The mask leaves just the permission bits: the owner may read and write, and group and others
    // have no access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    const std::string key = ReadFileBytes(KeyFile());
    // A second opening must use the existing key and not make another, or the stored obscured
    // values could no longer be unsealed.
    Reopen();
    EXPECT_EQ(ReadFileBytes(KeyFile()), key);
}

TEST_F(PrefsStoreTest, KeyFileCanBeKeptElsewhere) {
    // The "keys" folder does not exist yet, so opening has to create it along with the key.
    const fs::path elsewhere = dir_ / "keys" / "install.key";
    ProfileDatabase::Options options;
    options.keyFile = elsewhere;
    Reopen(options);
    ObscuredPrefs::SetInt("sdfk3456kdkf34", 7);
    EXPECT_EQ(fs::file_size(elsewhere), 32u);
    EXPECT_FALSE(fs::exists(KeyFile()));

    Reopen(options);
    EXPECT_EQ(ObscuredPrefs::GetInt("sdfk3456kdkf34", 1), 7);
    // Without the option the key is looked for beside the profile, where there is none, so this
    // opening works with a different key from the one that sealed the 7.
    Reopen();
    EXPECT_EQ(ObscuredPrefs::GetInt("sdfk3456kdkf34", 1), 1)
        << "another key cannot unseal the value";
}

TEST_F(PrefsStoreTest, KeyFileIsTakenFromTheEnvironment) {
    ASSERT_EQ(setenv("FIFTHWHEEL_PROFILE_KEY", "/somewhere/else.key", 1), 0);
    EXPECT_EQ(ProfileDatabase::Options::FromEnvironment().keyFile, fs::path("/somewhere/else.key"));
    // The variable belongs to the whole process, so it is removed again here; when it is unset the
    // path is empty.
    ASSERT_EQ(unsetenv("FIFTHWHEEL_PROFILE_KEY"), 0);
    EXPECT_TRUE(ProfileDatabase::Options::FromEnvironment().keyFile.empty());
}

// A missing or short key file leaves the profile in place: plain values survive and obscured ones
// read as defaults. A whole but different key is treated otherwise, as
// WrongKeyIsReportedAndTheProfileKeptWholeAside shows.
TEST_F(PrefsStoreTest, LostKeyMakesAnewKeySoOldObscuredValuesReadAsDefaults) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& key)> lose;
        // A short key file still holds bytes worth keeping, so it is moved aside; a deleted one
        // leaves nothing to move.
        bool keptAside;
    };
    const std::vector<Case> cases{
        {"key file deleted", [](const fs::path& key) { fs::remove(key); }, false},
        {"key file cut short", [](const fs::path& key) { WriteFileBytes(key, "short"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir_ = root_ / c.what;
        Reopen();
        PlainPrefs::SetString("kl33440ddo", "Low");
        ObscuredPrefs::SetFloat("s5sad342kksd", 5.f);
        Close();
        c.lose(KeyFile());
        log_.warnings.clear();

        Reopen();
        EXPECT_EQ(log_.CountMentioning("key file"), 1);
        EXPECT_EQ(PlainPrefs::GetString("kl33440ddo", "High"), "Low");
        EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f), 10000.f);
        EXPECT_EQ(fs::file_size(KeyFile()), 32u);
        EXPECT_EQ(FilesStartingWith(dir_, "profile.key.damaged-").size(), c.keptAside ? 1u : 0u);

        // The new key must have been saved to its file, not just used for this run: the value
        // sealed with it has to open after another reopening.
        ObscuredPrefs::SetFloat("s5sad342kksd", 6.f);
        Reopen();
        EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f), 6.f);
    }
}

TEST_F(PrefsStoreTest, ListingsDecodeEveryRow) {
    Reopen();
    PlainPrefs::SetString("lang", "en");
    PlainPrefs::SetInt("width", 1920);
    PlainPrefs::SetFloat("steerx", 0.25f);
    ObscuredPrefs::SetFloat("s5sad342kksd", 12.5f);
    ObscuredPrefs::SetVec3("ens324oner23", Vec3(1, 2, 3));
    // These two rows are altered further down, so their ids are noted while they are added. Each
    // call closes and reopens the profile, and the static stores then act on the new database.
    const Blob nameEdited = RowAddedBy([] { ObscuredPrefs::SetInt("ppsapd324x", 40); });
    const Blob valueEdited = RowAddedBy([] { ObscuredPrefs::SetBool("acabaacoo", true); });

    // Plain entries come sorted by key and not in the order written: "steerx" was set last and is
    // listed second.
    const std::vector<PrefEntry> plain = db_->ListPlain();
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].key, "lang");
    EXPECT_TRUE(SameValue(*plain[0].value, std::string("en")));
    EXPECT_EQ(plain[1].key, "steerx");
    EXPECT_TRUE(SameValue(*plain[1].value, 0.25f));
    EXPECT_EQ(plain[2].key, "width");
    EXPECT_TRUE(SameValue(*plain[2].value, std::int32_t{1920}));

    Close();
    {
        // The inner block ends this connection before Reopen takes the file.
        RawFile raw(DatabaseFile());
        Blob name = ObscuredColumn(nameEdited, 1);
        name[30] ^= 1;
        raw.SetObscuredColumn(nameEdited, "name", name);
        Blob value = ObscuredColumn(valueEdited, 2);
        value[30] ^= 1;
        raw.SetObscuredColumn(valueEdited, "value", value);
    }
    const std::vector<PrefEntry> obscured = Reopen().ListObscured();
    // All four rows are listed, the two altered ones included, so a damaged row is shown and not
    // dropped.
    ASSERT_EQ(obscured.size(), 4u);
    std::map<std::string, PrefEntry> byKey;
    for (const PrefEntry& e : obscured) byKey[e.key] = e;
    EXPECT_TRUE(SameValue(*byKey.at("s5sad342kksd").value, 12.5f));
    EXPECT_TRUE(SameValue(*byKey.at("ens324oner23").value, Vec3(1, 2, 3)));
    // With its name intact the row still appears under its key, just without a value.
    EXPECT_FALSE(byKey.at("acabaacoo").value.has_value());
    const auto unreadable = std::find_if(obscured.begin(), obscured.end(),
                                         [](const PrefEntry& e) { return !e.keyReadable; });
    ASSERT_NE(unreadable, obscured.end());
    // Two hex digits stand for each byte of the id. The value is missing as well, although its own
    // bytes were not touched: without a readable name it is not shown.
    EXPECT_EQ(unreadable->key.size(), nameEdited.size() * 2) << "shown by its row id in hex";
    EXPECT_FALSE(unreadable->value.has_value());
}

TEST_F(PrefsStoreTest, DestroyedCurrentDatabaseIsNoLongerUsed) {
    Reopen();
    Close();
    // With no current database the static stores still accept writes and answer reads, but the
    // value does not reach the file, as the reopened profile shows.
    PlainPrefs::SetInt("IeWrn", 1);
    EXPECT_EQ(PlainPrefs::GetInt("IeWrn", 0), 1) << "kept in memory for the run";
    EXPECT_FALSE(Reopen().HasPlainKey("IeWrn"));
}

// The child writes forever and reports every write that returned; it is killed at a random moment.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int reportFd) {
    auto db = ProfileDatabase::Open(dir);
    for (std::int32_t i = 0;; ++i) {
        // Write i goes to slot i % 16, slots 0 to 7 being plain ints and 8 to 15 obscured longs.
        // The number stored is i itself, so a slot's value tells exactly which write it came from.
        const int slot = i % 16;
        if (slot < 8) {
            db->WritePlain("plain" + std::to_string(slot), i);
        } else {
            db->WriteObscured("obscured" + std::to_string(slot), std::int64_t{i});
        }
        // Sent only after the write has returned, so each number in the pipe is a promise that the
        // value is stored. Pipe writes this small are atomic, so the parent cannot read half a
        // number.
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(1);
    }
}

TEST_F(PrefsStoreTest, KilledWriterLosesNoWriteThatReturned) {
    const unsigned seed = std::random_device{}();
    // The delays are random, so a failure prints the seed that produced them.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path dir = dir_ / ("round" + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteUntilKilled(dir, pipeFds[1]);
        }
        // The parent must close its copy of the write end. Otherwise the draining loop below would
        // wait forever, since a pipe reports its end only when no writer is left.
        close(pipeFds[1]);
        std::int32_t last = -1;
        // Waits for the first report, so that the kill lands while values are being written and
        // not while the profile is still being created.
        ASSERT_EQ(read(pipeFds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is gone no more reports can arrive, and those it had sent remain in the
        // pipe for the loop below to collect.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (std::int32_t reported;
             read(pipeFds[0], &reported, sizeof reported) == sizeof reported;)
            last = reported;
        close(pipeFds[0]);

        log_.warnings.clear();
        auto db = ProfileDatabase::Open(dir);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log_.warnings.empty()) << log_.warnings.front();
        // With last = 37, slot 3 was last reported at 37 - 2 = 35, and slot 7 at 37 - 14 = 23.
        // With last = 5, slot 9 gives 5 - 12 = -7, which is negative because the slot was not
        // reached. Adding 16 before the second remainder handles last < slot, where C++ gives a
        // negative remainder.
        for (int slot = 0; slot < 16; ++slot) {
            // The newest reported write of this slot, or the one in flight when the child died.
            const std::int32_t reported = last - ((last - slot) % 16 + 16) % 16;
            // The child may die after storing a value and before reporting it. With last = 37 that
            // value can only be 38, in slot 6; for the other slots -1 matches nothing, as no
            // negative number is written.
            const std::int32_t inFlight = (last + 1) % 16 == slot ? last + 1 : -1;
            std::optional<std::int64_t> stored;
            if (slot < 8) {
                if (auto v = db->ReadPlain("plain" + std::to_string(slot), PrefType::Int))
                    stored = std::get<std::int32_t>(*v);
            } else if (auto v =
                           db->ReadObscured("obscured" + std::to_string(slot), PrefType::Long)) {
                stored = std::get<std::int64_t>(*v);
            }
            // A slot with no report may be empty or hold the write in flight, and nothing else.
            if (reported < 0) {
                EXPECT_TRUE(!stored || *stored == inFlight) << "slot " << slot;
                continue;
            }
            ASSERT_TRUE(stored.has_value()) << "slot " << slot << " lost write " << reported;
            EXPECT_TRUE(*stored == reported || *stored == inFlight)
                << "slot " << slot << ": stored " << *stored << ", reported " << reported;
        }
    }
}

// What is found where the profile or its key should be; none of it is the game's to move.
struct ForeignCase {
    const char* what;
    // Makes the thing at `path`; `dir` is a scratch folder beside it.
    std::function<void(const fs::path& path, const fs::path& dir)> make;
    // Tells whether the thing is passed as the key file through the options or put where
    // profile.db belongs.
    bool isKey;
};

TEST_F(PrefsStoreTest, WhatIsNotAPlainFileOfTheGameIsLeftAloneAndTheRunPlaysInMemory) {
    const std::vector<ForeignCase> cases{
        {"a device node as the key",
         [](const fs::path& p, const fs::path&) {
             // Creating a device node takes elevated rights, so this case depends on the test
             // being run with them.
             ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         },
         true},
        {"a folder as the key", [](const fs::path& p, const fs::path&) { fs::create_directory(p); },
         true},
        {"a dangling link as the key",
         [](const fs::path& p, const fs::path& dir) { fs::create_symlink(dir / "gone.key", p); },
         true},
        {"a link to a key elsewhere",
         [](const fs::path& p, const fs::path& dir) {
             // The target is a whole key of the right length, so what is refused here is the link
             // itself and not what it leads to.
             WriteFileBytes(dir / "real.key", std::string(32, 'k'));
             fs::create_symlink(dir / "real.key", p);
         },
         true},
        {"a pipe as the key", [](const fs::path& p, const fs::path&) { mkfifo(p.c_str(), 0600); },
         true},
        {"a document as the key",
         [](const fs::path& p, const fs::path&) { WriteFileBytes(p, std::string(5000, 'd')); },
         true},
        {"a folder as the profile",
         [](const fs::path& p, const fs::path&) { fs::create_directory(p); }, false},
        {"a link as the profile",
         [](const fs::path& p, const fs::path& dir) {
             WriteFileBytes(dir / "other.db", "");
             fs::create_symlink(dir / "other.db", p);
         },
         false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        dir_ = root_ / ("case" + std::to_string(i));
        const fs::path scratch = root_ / ("scratch" + std::to_string(i));
        fs::create_directories(dir_);
        fs::create_directories(scratch);
        const fs::path path =
            cases[i].isKey ? root_ / ("given" + std::to_string(i) + ".key") : DatabaseFile();
        cases[i].make(path, scratch);
        struct stat before {};
        // lstat looks at the link and not at its target, so this works for the dangling link and
        // would notice a link replaced by a file.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        log_.warnings.clear();

        ProfileDatabase::Options options;
        if (cases[i].isKey) options.keyFile = path;
        ProfileDatabase& db = Reopen(options);
        // An empty File() means that the database has no file behind it.
        EXPECT_TRUE(db.File().empty()) << "the profile must not be used with this key";
        EXPECT_EQ(db.OpenNotice(), ProfileDatabase::Notice::InMemoryOnly);
        EXPECT_EQ(log_.CountMentioning("memory only"), 1);
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // The same inode, type and device number show that the object was neither deleted and made
        // again nor swapped for another.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        // The added dot makes the prefix match leftovers such as "name.damaged-" while leaving out
        // the object itself.
        EXPECT_TRUE(FilesStartingWith(path.parent_path(), path.filename().string() + ".").empty());
        // The play goes on, in memory.
        ObscuredPrefs::SetFloat("s5sad342kksd", 12.f);
        EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f), 12.f);
        Close();
    }
}

// A key the player cannot read (its mode, as another user sees it) is an error for this run, not
// a lost key: nothing is made in its place and the profile is left as it is.
TEST_F(PrefsStoreTest, AKeyThatCannotBeReadIsReportedAndNeverReplaced) {
    Reopen();
    ObscuredPrefs::SetFloat("s5sad342kksd", 5.f);
    Close();
    // Root reads any file, so under root the game plays as "nobody".
    const bool root = geteuid() == 0;
    const uid_t player = root ? 65534 : getuid();
    // The child's user is given the folders and both files, so the key's mode is the one thing
    // that keeps it out.
    for (const fs::path& p : {root_, dir_, DatabaseFile(), KeyFile()}) {
        if (root) {
            ASSERT_EQ(chown(p.c_str(), player, player), 0);
        }
    }
    fs::permissions(root_, fs::perms::owner_all);
    ASSERT_EQ(chmod(KeyFile().c_str(), 0000), 0);
    const std::string keyBefore = ReadFileBytes(KeyFile());
    const std::string fileBefore = ReadFileBytes(DatabaseFile());
    // Giving up root with setuid cannot be undone within a process, so this is done in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. Exit code 10 lies outside the 0 to 7 that the three result bits can form.
        if (root && (setgid(player) != 0 || setuid(player) != 0)) _exit(10);
        std::vector<std::string> errors;
        SetLogSink([&](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Error) errors.emplace_back(text);
        });
        auto db = ProfileDatabase::Open(dir_);
        int code = 0;
        if (!db->File().empty()) code |= 1;
        if (db->OpenNotice() != ProfileDatabase::Notice::InMemoryOnly) code |= 2;
        // One error is expected, and it must carry the system's own reason, so that the player can
        // tell a permission problem from a lost key.
        if (errors.size() != 1 || errors[0].find("Permission denied") == std::string::npos)
            code |= 4;
        // Leaves without running destructors or TearDown, which would delete the folder that the
        // parent is still using.
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 file used, 2 no notice, 4 not logged once";
    EXPECT_EQ(ReadFileBytes(KeyFile()), keyBefore);
    EXPECT_EQ(ReadFileBytes(DatabaseFile()), fileBefore);
    // Covers a key moved aside as well as a temporary one left behind by an attempt to make a new
    // key.
    EXPECT_TRUE(FilesStartingWith(dir_, "profile.key.").empty());
    // Readable again, by its owner, the profile is all there.
    ASSERT_EQ(chmod(KeyFile().c_str(), 0600), 0);
    for (const fs::path& p : {root_, dir_, DatabaseFile(), KeyFile()}) {
        if (root) {
            ASSERT_EQ(chown(p.c_str(), getuid(), getgid()), 0);
        }
    }
    Reopen();
    EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f), 5.f);
}

// The id of the key-check row: the only obscured row of a new profile.
Blob KeyCheckRow(const fs::path& file) {
    // Needs a closed profile to which no obscured value has been written yet; with more rows this
    // could not tell which is the check row.
    const auto rows = RawFile(file).ObscuredRows();
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? Blob() : rows[0][0];
}

// Each format goes through the same steps: the right key opens the profile normally, a wrong one
// moves all of it aside, and the moved copy opens again once the right key is put beside it.
TEST_F(PrefsStoreTest, WrongKeyIsReportedAndTheProfileKeptWholeAside) {
    for (const bool oldFormat : {false, true}) {
        SCOPED_TRACE(oldFormat ? "a profile from before the key check" : "a profile with it");
        dir_ = root_ / (oldFormat ? "old" : "new");
        Reopen();
        Close();
        // The id is read while the check row is still the only one, before any value is stored.
        const Blob check = KeyCheckRow(DatabaseFile());
        Reopen();
        ObscuredPrefs::SetFloat("s5sad342kksd", 5.f);
        PlainPrefs::SetString("kl33440ddo", "Low");
        Close();
        // Deleting the check row turns the profile into one of the older format. The id is written
        // as a blob literal with two digits for each byte, so 5 becomes "05".
        if (oldFormat) {
            RawFile raw(DatabaseFile());
            std::string hex;
            for (unsigned char b : check) hex += fmt::format("{:02x}", b);
            raw.Exec("DELETE FROM obscured WHERE id = x'" + hex + "'");
        }
        const std::string rightKey = ReadFileBytes(KeyFile());
        Reopen();  // the right key opens the profile, old or new
        EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f), 5.f);
        EXPECT_EQ(db_->OpenNotice(), ProfileDatabase::Notice::None);
        Close();
        // Deletes the row again in case the opening just above has added it, so that the wrong key
        // meets the old format too.
        if (oldFormat) {
            RawFile raw(DatabaseFile());
            std::string hex;
            for (unsigned char b : check) hex += fmt::format("{:02x}", b);
            raw.Exec("DELETE FROM obscured WHERE id = x'" + hex + "'");
        }

        // The wrong key is the full 32 bytes, so it is taken as a key and not as a file cut short.
        // Overwriting keeps the file's private mode.
        WriteFileBytes(KeyFile(), std::string(32, 'w'));
        log_.warnings.clear();
        ProfileDatabase& db = Reopen();
        EXPECT_EQ(log_.CountMentioning("another key"), 1);
        EXPECT_EQ(db.OpenNotice(), ProfileDatabase::Notice::ReplacedOtherKey);
        // Unlike with an unreadable key, the run goes on with a new profile on disk and not in
        // memory alone.
        EXPECT_FALSE(db.File().empty());
        // Plain values need no key, yet this one reads as the default, because the profile was
        // moved aside whole.
        EXPECT_EQ(PlainPrefs::GetString("kl33440ddo", "High"), "High");
        const std::vector<fs::path> aside = FilesStartingWith(dir_, "profile.db.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        Close();

        // The copy kept aside opens with the right key, every value intact.
        const fs::path restored = root_ / (oldFormat ? "restored-old" : "restored-new");
        fs::create_directories(restored);
        fs::copy_file(aside[0], restored / "profile.db");
        WriteFileBytes(restored / "profile.key", rightKey);
        fs::permissions(restored / "profile.key", fs::perms::owner_read | fs::perms::owner_write);
        dir_ = restored;
        Reopen();
        EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f), 5.f);
        EXPECT_EQ(PlainPrefs::GetString("kl33440ddo", "High"), "Low");
        Close();
    }
}

TEST_F(PrefsStoreTest, TemporaryKeyFilesOfStoppedStartsAreRemoved) {
    // Both names share the "profile.key.new-" prefix, so clearing up by prefix alone would also
    // delete the second file, which is not a temporary key.
    const fs::path stray = dir_ / "profile.key.new-99999999";
    const fs::path unrelated = dir_ / "profile.key.new-notes";
    WriteFileBytes(stray, std::string(32, 's'));
    WriteFileBytes(unrelated, "mine");
    Reopen();
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(unrelated));
    EXPECT_EQ(fs::file_size(KeyFile()), 32u);
}

// Leaves the profile as a killed game does: its log not folded into the file.
void WriteAndDie(const fs::path& dir, const std::function<void()>& writes) {
    // No database may be open in the parent at this point, as an SQLite connection must not be
    // carried across a fork. The writes go through the static stores, so the child makes its own
    // database current first.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto db = ProfileDatabase::Open(dir);
        ProfileDatabase::SetCurrent(db.get());
        writes();
        // Leaving this way skips the database's destructor, so the log stays beside the file as
        // after a kill.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PrefsStoreTest, GarbledLogIsReportedAndKeptAndLosesOnlyWhatCameAfterTheLastSavePoint) {
    WriteAndDie(dir_, [] {
        ObscuredPrefs::SetFloat("s5sad342kksd", 5.f);
        // Moves the obscured value from the log into the file, so that only the two plain strings
        // after it depend on the log.
        ProfileDatabase::Current().SavePoint();
        PlainPrefs::SetString("kl33440ddo", "Low");
        PlainPrefs::SetString("lang", "en");
    });
    const fs::path wal = DatabaseFile().string() + "-wal";
    std::string log = ReadFileBytes(wal);
    ASSERT_GT(log.size(), 2u * 4096u);
    // The log has a 32-byte header and each frame a 24-byte one, so offset 156 is byte 100 of the
    // first page. The frame's checksum then fails, and SQLite takes neither that frame nor the
    // later ones, whose checksums build on it.
    log[32 + 24 + 100] ^= 0x55;  // inside the first frame's page
    WriteFileBytes(wal, log);

    ProfileDatabase& db = Reopen();
    EXPECT_EQ(log_.CountMentioning("is damaged"), 1);
    EXPECT_EQ(db.OpenNotice(), ProfileDatabase::Notice::LogDamaged);
    const std::vector<fs::path> copies = FilesStartingWith(dir_, "profile.db-wal.damaged-");
    ASSERT_EQ(copies.size(), 1u);
    // The copy matches the garbled log exactly, so it was taken before recovery could change or
    // empty the log.
    EXPECT_EQ(ReadFileBytes(copies[0]), log);
    EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f), 5.f) << "saved before the log";
}

TEST_F(PrefsStoreTest, LogCutShortByAKillIsNotReported) {
    WriteAndDie(dir_, [] {
        for (int i = 0; i < 20; ++i) PlainPrefs::SetInt("width", i);
    });
    const fs::path wal = DatabaseFile().string() + "-wal";
    // Cuts into the last frame, as a kill in the middle of a write would. That frame held the
    // write of 19, so 18, the last complete one, is what reads back, and this ordinary loss must
    // raise no warning.
    fs::resize_file(wal, fs::file_size(wal) - 1000);
    ProfileDatabase& db = Reopen();
    EXPECT_TRUE(log_.warnings.empty()) << log_.warnings.front();
    EXPECT_EQ(db.OpenNotice(), ProfileDatabase::Notice::None);
    EXPECT_EQ(PlainPrefs::GetInt("width", -1), 18);
}

TEST_F(PrefsStoreTest, LogStaysSmallAndASavePointLeavesTheWholeProfileInTheFile) {
    Reopen();
    std::uintmax_t largest = 0;
    const fs::path wal = DatabaseFile().string() + "-wal";
    // 300 keys are rewritten ten times over and the size is checked after each round, so the limit
    // of 256 KiB holds throughout the run and not just at its end.
    for (int i = 0; i < 3000; ++i) {
        PlainPrefs::SetString("filler" + std::to_string(i % 300), std::string(64, 'a' + i % 26));
        ObscuredPrefs::SetInt("ppsapd324x", i);
        largest = std::max(largest, fs::file_size(wal));
    }
    EXPECT_LE(largest, 256u * 1024u);
    db_->SavePoint();
    EXPECT_EQ(fs::file_size(wal), 0u);
    // The file alone, without its log, holds everything.
    const fs::path copy = root_ / "copy";
    fs::create_directories(copy);
    // Copying the file of an open profile gives a complete one here only because the save point
    // has just emptied the log and nothing was written since.
    fs::copy_file(DatabaseFile(), copy / "profile.db");
    fs::copy_file(KeyFile(), copy / "profile.key");
    dir_ = copy;
    Reopen();
    EXPECT_EQ(ObscuredPrefs::GetInt("ppsapd324x", 0), 2999);
}

// A disk that is full until `room` is called: the child's file size limit stands in for it.
TEST_F(PrefsStoreTest, WritesThatFailOnAFullDiskAreKeptAndSavedWhenThereIsRoomAgain) {
    Reopen();
    PlainPrefs::SetString("kl33440ddo", "Low");
    db_->SavePoint();
    // Closed before the fork, so that no open SQLite connection is shared between the two
    // processes.
    Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends a process that writes past its size limit. Ignored, it lets
        // the write fail with an error, which is what the store has to cope with.
        signal(SIGXFSZ, SIG_IGN);
        std::vector<std::string> errors;
        SetLogSink([&](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Error) errors.emplace_back(text);
        });
        auto db = ProfileDatabase::Open(dir_);
        ProfileDatabase::SetCurrent(db.get());
        // The soft limit is the present size of the database, so existing pages can be rewritten
        // but no file can grow past it. The hard limit stays unlimited, which lets the child raise
        // the soft one again later.
        const rlimit full{static_cast<rlim_t>(fs::file_size(DatabaseFile())),
                          static_cast<rlim_t>(RLIM_INFINITY)};
        setrlimit(RLIMIT_FSIZE, &full);
        int code = 0;
        // The fillers alone come to 200 times 200 bytes, far more than a small profile has space
        // for, and each SavePoint presses for them to be written out.
        for (int i = 0; i < 200; ++i) {
            ObscuredPrefs::SetFloat("s5sad342kksd", static_cast<float>(i));
            PlainPrefs::SetString("filler" + std::to_string(i), std::string(200, 'f'));
            db->SavePoint();
        }
        if (!db->SavesFailing()) code |= 1;
        if (ObscuredPrefs::GetFloat("s5sad342kksd", 0.f) != 199.f) code |= 2;
        if (PlainPrefs::GetString("filler150") != std::string(200, 'f')) code |= 4;
        // One message stands for the whole spell of failures, not one for each failed write.
        if (errors.size() != 1) code |= 8;
        const rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        // An ordinary write is enough to make the store try again, and it must save the values
        // held back as well as the new one.
        PlainPrefs::SetInt("width", 1);
        if (db->SavesFailing()) code |= 16;
        // The destructor does not run here, so what the parent finds afterwards was saved by the
        // write above and not by an orderly close.
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 not failing, 2/4 value lost in memory, "
                                         "8 not logged once, 16 not saved again";
    Reopen();
    EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 0.f), 199.f);
    EXPECT_EQ(PlainPrefs::GetString("filler150"), std::string(200, 'f'));
    EXPECT_EQ(PlainPrefs::GetString("kl33440ddo", "High"), "Low");
}

TEST_F(PrefsStoreTest, ReadingOnlyCreatesAndChangesNothing) {
    std::string error;
    // A missing profile gives a null result and an error text, and the folder asked about is not
    // created.
    EXPECT_EQ(ProfileDatabase::OpenReadOnly(root_ / "nowhere", {}, error), nullptr);
    EXPECT_NE(error.find("no profile"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "nowhere"));

    // The values are left in the log, so the reader has to find them there without folding the log
    // into the file.
    WriteAndDie(dir_, [] {
        ObscuredPrefs::SetFloat("s5sad342kksd", 5.f);
        PlainPrefs::SetString("lang", "en");
    });
    // Maps each file name to its bytes, so the comparison at the end also catches a file added or
    // removed, not just a changed one.
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(dir_))
        before[entry.path().filename().string()] = ReadFileBytes(entry.path());
    {
        // The database is closed at the end of this block, before the second look at the folder,
        // so changes made on closing would show as well.
        auto db = ProfileDatabase::OpenReadOnly(dir_, {}, error);
        ASSERT_NE(db, nullptr) << error;
        ProfileDatabase::SetCurrent(db.get());
        EXPECT_EQ(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f), 5.f);
        EXPECT_EQ(PlainPrefs::GetString("lang"), "en");
        ProfileDatabase::SetCurrent(nullptr);
    }
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(dir_))
        after[entry.path().filename().string()] = ReadFileBytes(entry.path());
    EXPECT_EQ(after, before);

    // A folder its reader cannot write to: under root, "nobody" reads the profile.
    if (geteuid() != 0) return;
    // The temporary folder lets in its owner alone. The execute bit lets another user pass through
    // it to the profile, without being able to list or write to it.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::others_exec);
    // The key is made for its owner only, so it has to be opened up for the other user to read.
    ASSERT_EQ(chmod(KeyFile().c_str(), 0644), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        auto db = ProfileDatabase::OpenReadOnly(dir_, {}, error);
        if (!db) _exit(1);
        ProfileDatabase::SetCurrent(db.get());
        // The values are still in the log at this point, so the child must read them from there in
        // a folder where it cannot create files of its own.
        const bool read = ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f) == 5.f &&
                          PlainPrefs::GetString("lang") == "en";
        ProfileDatabase::SetCurrent(nullptr);
        _exit(read ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not opened, 2: values not read";
}

}  // namespace
}  // namespace fw::platform
