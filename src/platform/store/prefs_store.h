#pragma once
// The store facility (platform/store): the durable preference stores, on SQLite and libsodium,
// which need nothing of the engine but the base.
//
// The profile's two preference stores, kept together in one SQLite file in the data directory.
// The plain store holds settings and flags as typed values. The obscured store seals each value
// with the install's key so that editing the file by hand cannot change money or ownership.

#include "platform/base/math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace fw::platform {

/// The type of a stored value. The numbers are kept in the file: never renumber them.
enum class PrefType : std::uint8_t {
    String = 1,
    Int = 2,
    Float = 3,
    Long = 4,
    Bool = 5,
    Vec3 = 6,
    Quat = 7,
};

/// A stored value; the alternatives are in PrefType order.
using PrefValue = std::variant<std::string, std::int32_t, float, std::int64_t, bool, Vec3, Quat>;

PrefType TypeOf(const PrefValue& value);
/// "string", "int", "float", "long", "bool", "vec3" or "quat".
const char* TypeName(PrefType type);

/// The bytes an obscured value is sealed as: its type, then its payload, little-endian.
std::vector<unsigned char> EncodeStoredValue(const PrefValue& value);
/// The value of unsealed bytes; nothing when they are not a value of any type.
std::optional<PrefValue> DecodeStoredValue(std::span<const unsigned char> bytes);

/// One stored row, decoded for the profile dump.
struct PrefEntry {
    /// The key name; the row id in hex when the name itself cannot be unsealed.
    std::string key;
    bool keyReadable = true;
    /// Empty when the stored value cannot be read back.
    std::optional<PrefValue> value;
};

/// The profile file and its key. Used from the main thread only. Every write is its own committed
/// transaction, so a value survives a killed process as soon as the write returns. Only regular
/// files of this user in the data folder, and the key file given, are ever created, moved aside
/// or replaced; anything else found there makes the run keep its profile in memory.
class ProfileDatabase {
  public:
    struct Options {
        /// Where the install's key is kept; empty means "profile.key" in the data directory.
        std::filesystem::path keyFile;
        /// The key file named by FIFTHWHEEL_PROFILE_KEY, when that variable is set.
        static Options FromEnvironment();
    };

    /// Opens or creates "profile.db" in `dataDir`, creating the directory. A damaged or foreign
    /// file is moved aside and the profile starts from defaults; when no file can be used at all
    /// the profile lives in memory for this run. Both are logged.
    static std::unique_ptr<ProfileDatabase> Open(const std::filesystem::path& dataDir,
                                                 const Options& options = {});
    /// Opens the profile in `dataDir` for reading only: nothing is created, moved or written, and
    /// a read-only folder is fine. nullptr, with `error` saying why, when there is no profile.
    static std::unique_ptr<ProfileDatabase> OpenReadOnly(const std::filesystem::path& dataDir,
                                                         const Options& options,
                                                         std::string& error);
    /// A profile in memory with a key of its own, gone at the end of the run.
    static std::unique_ptr<ProfileDatabase> OpenInMemory();

    /// The database the static stores use; nullptr for none. A database stops being current
    /// when it is destroyed.
    static void SetCurrent(ProfileDatabase* database);
    /// The current database, or a process-wide one in memory (with one warning) when none is set.
    static ProfileDatabase& Current();

    ~ProfileDatabase();
    ProfileDatabase(const ProfileDatabase&) = delete;
    ProfileDatabase& operator=(const ProfileDatabase&) = delete;

    /// The file, or an empty path for a profile in memory.
    const std::filesystem::path& File() const;
    /// The open connection, for the tables other facilities keep beside the profile's (each
    /// write its own committed transaction, as here). Valid while the database is.
    sqlite3* SqliteHandle();

    /// What the player should be told about how the profile was opened.
    enum class Notice {
        None,
        /// The profile on disk could not be used; this run's progress is not saved.
        InMemoryOnly,
        /// The file was damaged or empty: it is kept aside and a new profile started.
        ReplacedDamaged,
        /// The file was sealed with another key: it is kept aside and a new profile started.
        ReplacedOtherKey,
        /// The key was lost: money and progress read as defaults.
        KeyLost,
        /// The log was damaged: the last values saved before may be lost.
        LogDamaged,
    };
    Notice OpenNotice() const;
    /// A write could not be saved (a full disk); it is kept for this run and saved again at the
    /// next write or save point.
    bool SavesFailing() const;
    /// Saves what could not be saved before and folds the log into the file, so the file alone
    /// holds the profile. The game calls it where it saves the drive.
    void SavePoint();

    /// The plain value under `key` when it is stored with type `type`.
    std::optional<PrefValue> ReadPlain(std::string_view key, PrefType type);
    /// The plain store takes strings, ints and floats only.
    void WritePlain(std::string_view key, const PrefValue& value);
    bool HasPlainKey(std::string_view key);

    /// The obscured value under `key` when it unseals and has type `type`.
    std::optional<PrefValue> ReadObscured(std::string_view key, PrefType type);
    void WriteObscured(std::string_view key, const PrefValue& value);
    bool HasObscuredKey(std::string_view key);

    /// Every row, sorted by key.
    std::vector<PrefEntry> ListPlain();
    std::vector<PrefEntry> ListObscured();

  private:
    struct Impl;
    explicit ProfileDatabase(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// The plain store of the current database. A key stored with another type reads as the default.
class PlainPrefs {
  public:
    PlainPrefs() = delete;
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
};

/// The obscured store of the current database. A value that was edited, sealed with another key,
/// copied from another key or stored with another type reads as the default.
class ObscuredPrefs {
  public:
    ObscuredPrefs() = delete;
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    static void SetLong(std::string_view key, std::int64_t value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static Vec3 GetVec3(std::string_view key, const Vec3& defaultValue = Vec3(0.f));
    static void SetVec3(std::string_view key, const Vec3& value);
    static Quat GetQuat(std::string_view key, const Quat& defaultValue = kIdentity);
    static void SetQuat(std::string_view key, const Quat& value);
    static bool HasKey(std::string_view key);
};

}  // namespace fw::platform
