#include "platform/store/prefs_store.h"

#include "platform/base/log.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <span>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace fw::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDatabaseName = "profile.db";
constexpr const char* kKeyFileName = "profile.key";
constexpr const char* kKeyEnvironmentVariable = "FIFTHWHEEL_PROFILE_KEY";

// Marks the file header as a profile ("FWPF"), so a foreign SQLite file is told apart.
constexpr int kApplicationId = 0x46575046;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

constexpr std::size_t kKeyBytes = crypto_kdf_KEYBYTES;
constexpr std::size_t kRowIdBytes = crypto_generichash_BYTES_MIN;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr char kKdfContext[] = "fwprofil";
static_assert(sizeof(kKdfContext) - 1 == crypto_kdf_CONTEXTBYTES);
static_assert(kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(kKeyBytes >= crypto_generichash_KEYBYTES_MIN);

// Subkeys of the install key, one per purpose.
enum class Subkey : std::uint64_t { RowId = 1, Value = 2, Name = 3 };

using Bytes = std::vector<unsigned char>;
using ByteView = std::span<const unsigned char>;
using SecretKey = std::array<unsigned char, kKeyBytes>;
using RowId = std::array<unsigned char, kRowIdBytes>;

ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// libsodium is not documented to take null pointers for empty input.
const unsigned char* DataOrDummy(ByteView bytes) {
    static constexpr unsigned char kDummy = 0;
    return bytes.empty() ? &kDummy : bytes.data();
}

template <typename T, std::size_t I = 0>
constexpr PrefType TypeOfAlternative() {
    if constexpr (std::is_same_v<T, std::variant_alternative_t<I, PrefValue>>) {
        return static_cast<PrefType>(I + 1);
    } else {
        return TypeOfAlternative<T, I + 1>();
    }
}
static_assert(TypeOfAlternative<std::string>() == PrefType::String);
static_assert(TypeOfAlternative<std::int32_t>() == PrefType::Int);
static_assert(TypeOfAlternative<float>() == PrefType::Float);
static_assert(TypeOfAlternative<std::int64_t>() == PrefType::Long);
static_assert(TypeOfAlternative<bool>() == PrefType::Bool);
static_assert(TypeOfAlternative<Vec3>() == PrefType::Vec3);
static_assert(TypeOfAlternative<Quat>() == PrefType::Quat);

void InitSodium() {
    if (sodium_init() < 0) {
        LogError("Profile: libsodium could not start; the profile cannot be kept");
        std::abort();
    }
}

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string Hex(ByteView bytes) {
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
    out.pop_back();
    return out;
}

// Inside a sealed value: one type byte, then the payload, little-endian.

void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU64(Bytes& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint32_t GetU32(ByteView in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{in[i]} << (8 * i);
    return v;
}
std::uint64_t GetU64(ByteView in) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{in[i]} << (8 * i);
    return v;
}
void PutFloats(Bytes& out, std::initializer_list<float> values) {
    for (float f : values) PutU32(out, std::bit_cast<std::uint32_t>(f));
}
float GetFloatAt(ByteView in, std::size_t index) {
    return std::bit_cast<float>(GetU32(in.subspan(index * 4, 4)));
}

Bytes EncodeValue(const PrefValue& value) {
    Bytes out;
    out.push_back(static_cast<unsigned char>(TypeOf(value)));
    switch (TypeOf(value)) {
        case PrefType::String: {
            const auto text = AsBytes(std::get<std::string>(value));
            out.insert(out.end(), text.begin(), text.end());
            break;
        }
        case PrefType::Int:
            PutU32(out, static_cast<std::uint32_t>(std::get<std::int32_t>(value)));
            break;
        case PrefType::Float:
            PutFloats(out, {std::get<float>(value)});
            break;
        case PrefType::Long:
            PutU64(out, static_cast<std::uint64_t>(std::get<std::int64_t>(value)));
            break;
        case PrefType::Bool:
            out.push_back(std::get<bool>(value) ? 1 : 0);
            break;
        case PrefType::Vec3: {
            const Vec3& v = std::get<Vec3>(value);
            PutFloats(out, {v.x, v.y, v.z});
            break;
        }
        case PrefType::Quat: {
            const Quat& q = std::get<Quat>(value);
            PutFloats(out, {q.x, q.y, q.z, q.w});
            break;
        }
    }
    return out;
}

std::optional<PrefValue> DecodeValue(ByteView plain) {
    if (plain.empty()) return std::nullopt;
    const ByteView payload = plain.subspan(1);
    const auto sized = [&](std::size_t n) { return payload.size() == n; };
    switch (static_cast<PrefType>(plain[0])) {
        case PrefType::String:
            return PrefValue(std::in_place_type<std::string>, payload.begin(), payload.end());
        case PrefType::Int:
            if (!sized(4)) break;
            return PrefValue(static_cast<std::int32_t>(GetU32(payload)));
        case PrefType::Float:
            if (!sized(4)) break;
            return PrefValue(GetFloatAt(payload, 0));
        case PrefType::Long:
            if (!sized(8)) break;
            return PrefValue(static_cast<std::int64_t>(GetU64(payload)));
        case PrefType::Bool:
            if (!sized(1) || payload[0] > 1) break;
            return PrefValue(payload[0] == 1);
        case PrefType::Vec3:
            if (!sized(12)) break;
            return PrefValue(
                Vec3(GetFloatAt(payload, 0), GetFloatAt(payload, 1), GetFloatAt(payload, 2)));
        case PrefType::Quat:
            if (!sized(16)) break;
            return PrefValue(Quat(GetFloatAt(payload, 3), GetFloatAt(payload, 0),
                                  GetFloatAt(payload, 1), GetFloatAt(payload, 2)));
    }
    return std::nullopt;
}

// A sealed blob is the nonce followed by the XChaCha20-Poly1305 ciphertext and tag.

// `nonce` is kNonceBytes of fresh randomness.
Bytes Seal(const SecretKey& key, const unsigned char* nonce, ByteView plain, ByteView associated) {
    Bytes out(kNonceBytes + plain.size() + kTagBytes);
    std::copy_n(nonce, kNonceBytes, out.begin());
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out.data() + kNonceBytes, &sealedSize, DataOrDummy(plain), plain.size(),
        DataOrDummy(associated), associated.size(), nullptr, out.data(), key.data());
    assert(sealedSize == plain.size() + kTagBytes);
    return out;
}

std::optional<Bytes> Unseal(const SecretKey& key, ByteView sealed, ByteView associated) {
    if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
    // One spare byte keeps the buffer non-empty for an empty plaintext.
    Bytes plain(sealed.size() - kNonceBytes - kTagBytes + 1);
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.data(), &plainSize, nullptr, sealed.data() + kNonceBytes,
            sealed.size() - kNonceBytes, DataOrDummy(associated), associated.size(), sealed.data(),
            key.data()) != 0) {
        return std::nullopt;
    }
    plain.resize(plainSize);
    return plain;
}

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a cached statement ready for its next use however the scope ends.
class StatementUse {
  public:
    explicit StatementUse(const Statement& s) : s_(s.get()) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return s_; }

  private:
    sqlite3_stmt* s_;
};

std::string ErrorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
void BindBlob(sqlite3_stmt* s, int index, ByteView bytes) {
    sqlite3_bind_blob64(s, index, DataOrDummy(bytes), bytes.size(), SQLITE_TRANSIENT);
}
ByteView ColumnBlob(sqlite3_stmt* s, int column) {
    const void* data = sqlite3_column_blob(s, column);
    const int size = sqlite3_column_bytes(s, column);
    if (!data || size <= 0) return {};
    return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}
std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    const int size = sqlite3_column_bytes(s, column);
    return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// Runs a statement and gives its first column of the first row as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const Statement s(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        out = ColumnText(s.get(), 0);
        return SQLITE_OK;
    }
    out.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    std::string text;
    const int rc = QueryText(db, sql, text);
    out = rc == SQLITE_OK ? std::strtoll(text.c_str(), nullptr, 10) : 0;
    return rc;
}

// Plain values: strings as TEXT, ints as INTEGER, floats as REAL. SQLite turns a NaN into NULL,
// so a NaN keeps its bit pattern as an INTEGER instead and reads back as written.
void BindPlainValue(sqlite3_stmt* s, int index, const PrefValue& value) {
    switch (TypeOf(value)) {
        case PrefType::String:
            BindText(s, index, std::get<std::string>(value));
            break;
        case PrefType::Int:
            sqlite3_bind_int64(s, index, std::get<std::int32_t>(value));
            break;
        case PrefType::Float: {
            const float f = std::get<float>(value);
            if (std::isnan(f)) {
                sqlite3_bind_int64(s, index, std::bit_cast<std::uint32_t>(f));
            } else {
                sqlite3_bind_double(s, index, f);
            }
            break;
        }
        default:
            assert(!"the plain store keeps strings, ints and floats only");
            break;
    }
}

std::optional<PrefValue> ColumnPlainValue(sqlite3_stmt* s, int typeColumn, int valueColumn) {
    const int columnType = sqlite3_column_type(s, valueColumn);
    const std::int64_t tag = sqlite3_column_int64(s, typeColumn);
    if (tag < static_cast<int>(PrefType::String) || tag > static_cast<int>(PrefType::Float))
        return std::nullopt;
    switch (static_cast<PrefType>(tag)) {
        case PrefType::String:
            if (columnType != SQLITE_TEXT) break;
            return PrefValue(ColumnText(s, valueColumn));
        case PrefType::Int: {
            if (columnType != SQLITE_INTEGER) break;
            const std::int64_t v = sqlite3_column_int64(s, valueColumn);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                break;
            return PrefValue(static_cast<std::int32_t>(v));
        }
        case PrefType::Float: {
            if (columnType == SQLITE_INTEGER) {
                const std::int64_t bits = sqlite3_column_int64(s, valueColumn);
                if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) break;
                return PrefValue(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
            }
            if (columnType != SQLITE_FLOAT) break;
            const double d = sqlite3_column_double(s, valueColumn);
            // A double beyond the float range (an edited file) cannot be narrowed safely.
            if (std::isfinite(d) && std::fabs(d) > FLT_MAX) break;
            return PrefValue(static_cast<float>(d));
        }
        default:
            break;
    }
    return std::nullopt;
}

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A free name beside `file`: "<file>.<what>-YYYYMMDD-HHMMSS", with a counter if that is taken.
fs::path AsideName(const fs::path& file, std::string_view what) {
    const std::string base = file.string() + "." + std::string(what) + "-" + LocalStamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

constexpr std::array<const char*, 2> kCompanionSuffixes{"-wal", "-shm"};

// Which of the database's -wal and -shm companions exist.
std::array<bool, 2> CompanionsPresent(const fs::path& file) {
    std::error_code ec;
    return {fs::exists(file.string() + kCompanionSuffixes[0], ec),
            fs::exists(file.string() + kCompanionSuffixes[1], ec)};
}

// Renames `file` to a free name beside it.
bool MoveFileAside(const fs::path& file, std::string_view what, fs::path& target) {
    target = AsideName(file, what);
    std::error_code ec;
    fs::rename(file, target, ec);
    return !ec;
}

// Moves the database and its companions aside. Reading a WAL file makes an empty log and an index
// beside it: companions that were not there before the file was opened (`before`) are ours and
// are removed instead.
bool MoveDatabaseAside(const fs::path& file, const std::array<bool, 2>& before, fs::path& target) {
    if (!MoveFileAside(file, "damaged", target)) return false;
    std::error_code ec;
    for (std::size_t i = 0; i < kCompanionSuffixes.size(); ++i) {
        const fs::path companion = file.string() + kCompanionSuffixes[i];
        if (!fs::exists(companion, ec)) continue;
        if (before[i]) {
            fs::rename(companion, target.string() + kCompanionSuffixes[i], ec);
        } else {
            fs::remove(companion, ec);
        }
    }
    return true;
}

void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

enum class KeyFileState { Read, Missing, Unusable };

KeyFileState ReadKeyFile(const fs::path& path, SecretKey& key, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return KeyFileState::Missing;
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return KeyFileState::Unusable;
    }
    std::array<unsigned char, kKeyBytes + 1> buffer{};
    std::size_t size = 0;
    while (size < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + size, buffer.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (size != kKeyBytes) {
        problem = "does not hold a key";
        return KeyFileState::Unusable;
    }
    std::copy_n(buffer.begin(), kKeyBytes, key.begin());
    sodium_memzero(buffer.data(), buffer.size());
    return KeyFileState::Read;
}

// Writes the key durably with mode 0600. If another process created the file meanwhile, its key
// wins and is returned in `key`, so both processes seal with the same key.
bool WriteKeyFile(const fs::path& path, SecretKey& key) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".new-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    std::size_t written = 0;
    while (ok && written < key.size()) {
        const ssize_t n = ::write(fd, key.data() + written, key.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    if (ok) {
        if (::link(temp.c_str(), path.c_str()) != 0) {
            if (errno == EEXIST) {
                std::string problem;
                ok = ReadKeyFile(path, key, problem) == KeyFileState::Read;
            } else {
                // Some file systems have no hard links; a plain rename is the next best.
                ok = ::rename(temp.c_str(), path.c_str()) == 0;
            }
        }
    }
    ::unlink(temp.c_str());
    if (ok) SyncDirectory(path.has_parent_path() ? path.parent_path() : fs::path("."));
    return ok;
}

// The per-install key is kept in a file next to the profile. This is obfuscation against casual
// editing of the profile, not security: the key lives on the same device as the values it seals.
SecretKey LoadOrCreateKey(const fs::path& path, std::int64_t sealedRows) {
    SecretKey key{};
    std::string problem;
    const KeyFileState state = ReadKeyFile(path, key, problem);
    if (state == KeyFileState::Read) return key;

    crypto_kdf_keygen(key.data());
    if (state == KeyFileState::Unusable) {
        fs::path aside;
        if (!MoveFileAside(path, "damaged", aside)) {
            LogError(
                "Profile: the key file {} {} and cannot be moved aside; obscured values read as "
                "defaults and this run's obscured values will not be readable later",
                path.string(), problem);
            return key;
        }
        problem += "; moved aside as " + aside.string();
    } else {
        problem = "is missing";
    }
    if (!WriteKeyFile(path, key)) {
        LogError(
            "Profile: could not write the key file {}; this run's obscured values will not be "
            "readable later",
            path.string());
    }
    if (sealedRows > 0) {
        LogWarning(
            "Profile: the key file {} {}; made a new key, so the obscured values saved before "
            "(money, progress, ownership, the job: {} stored) now read as defaults",
            path.string(), problem, sealedRows);
    } else if (state == KeyFileState::Unusable) {
        LogWarning("Profile: the key file {} {}; made a new key", path.string(), problem);
    } else {
        LogInfo("Profile: created the key file {}", path.string());
    }
    return key;
}

enum class Verdict { Usable, Damaged, Unavailable };

ProfileDatabase* g_current = nullptr;

}  // namespace

struct ProfileDatabase::Impl {
    Connection db;
    fs::path file;
    SecretKey rowIdKey{};
    SecretKey valueKey{};
    SecretKey nameKey{};
    Statement plainGet, plainPut, plainHas, plainList;
    Statement obscuredGet, obscuredPut, obscuredHas, obscuredList;
    std::unordered_set<std::string> reportedKeys;
    bool writeFailureReported = false;

    ~Impl() {
        sodium_memzero(rowIdKey.data(), rowIdKey.size());
        sodium_memzero(valueKey.data(), valueKey.size());
        sodium_memzero(nameKey.data(), nameKey.size());
    }

    void Close() {
        for (Statement* s : {&plainGet, &plainPut, &plainHas, &plainList, &obscuredGet,
                             &obscuredPut, &obscuredHas, &obscuredList}) {
            s->reset();
        }
        db.reset();
    }

    void SetKey(SecretKey master) {
        crypto_kdf_derive_from_key(rowIdKey.data(), rowIdKey.size(),
                                   static_cast<std::uint64_t>(Subkey::RowId), kKdfContext,
                                   master.data());
        crypto_kdf_derive_from_key(valueKey.data(), valueKey.size(),
                                   static_cast<std::uint64_t>(Subkey::Value), kKdfContext,
                                   master.data());
        crypto_kdf_derive_from_key(nameKey.data(), nameKey.size(),
                                   static_cast<std::uint64_t>(Subkey::Name), kKdfContext,
                                   master.data());
        sodium_memzero(master.data(), master.size());
    }

    // The row of an obscured key is found by a keyed hash, so key names never show in the file.
    RowId RowIdOf(std::string_view key) const {
        RowId id{};
        const ByteView name = AsBytes(key);
        crypto_generichash(id.data(), id.size(), DataOrDummy(name), name.size(), rowIdKey.data(),
                           rowIdKey.size());
        return id;
    }

    // A value that cannot be read is looked up again every frame; say so once per key.
    void ReportOnce(std::string_view store, std::string_view key, std::string_view what) {
        std::string id = std::string(store) + ":" + std::string(key);
        if (!reportedKeys.insert(std::move(id)).second) return;
        LogWarning("Profile: {} value '{}' {}; using the default", store, key, what);
    }

    void Write(const Statement& s, std::string_view key) {
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE || writeFailureReported) return;
        writeFailureReported = true;
        LogError("Profile: could not save '{}' ({}); further save failures are not logged", key,
                 ErrorText(db.get(), rc));
    }

    bool Prepare(Statement& s, const char* sql, std::string& reason) {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        s.reset(raw);
        if (rc != SQLITE_OK) reason = ErrorText(db.get(), rc);
        return rc == SQLITE_OK;
    }

    bool PrepareStatements(std::string& reason) {
        return Prepare(plainGet, "SELECT type, value FROM plain WHERE key = ?1", reason) &&
               Prepare(plainPut,
                       "INSERT OR REPLACE INTO plain(key, type, value) VALUES (?1, ?2, ?3)",
                       reason) &&
               Prepare(plainHas, "SELECT 1 FROM plain WHERE key = ?1", reason) &&
               Prepare(plainList, "SELECT key, type, value FROM plain ORDER BY key", reason) &&
               Prepare(obscuredGet, "SELECT value FROM obscured WHERE id = ?1", reason) &&
               Prepare(obscuredPut,
                       "INSERT OR REPLACE INTO obscured(id, name, value) VALUES (?1, ?2, ?3)",
                       reason) &&
               Prepare(obscuredHas, "SELECT 1 FROM obscured WHERE id = ?1", reason) &&
               Prepare(obscuredList, "SELECT id, name, value FROM obscured", reason);
    }

    bool CreateSchema(std::string& reason) {
        static constexpr const char* kSchema =
            "BEGIN;"
            "CREATE TABLE plain(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
            "WITHOUT ROWID;"
            "CREATE TABLE obscured(id BLOB PRIMARY KEY NOT NULL, name BLOB NOT NULL, value BLOB "
            "NOT NULL)"
            " WITHOUT ROWID;"
            "PRAGMA application_id = 1180127302;"
            "PRAGMA user_version = 1;"
            "COMMIT;";
        static_assert(kApplicationId == 1180127302 && kSchemaVersion == 1);
        char* error = nullptr;
        const int rc = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            reason = error ? error : sqlite3_errstr(rc);
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }

    // Decides whether an opened file is a profile this build can use, without changing it.
    Verdict Inspect(bool& fresh, std::string& reason) {
        std::string check;
        int rc = QueryText(db.get(), "PRAGMA quick_check", check);
        if (rc != SQLITE_OK) {
            reason = ErrorText(db.get(), rc);
            return IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unavailable;
        }
        if (check != "ok") {
            // The check reports over several lines; the log keeps one line per event.
            std::replace(check.begin(), check.end(), '\n', ' ');
            reason = "integrity check failed: " + check;
            return Verdict::Damaged;
        }
        std::int64_t applicationId = 0, version = 0, objects = 0;
        rc = QueryInt(db.get(), "PRAGMA application_id", applicationId);
        if (rc == SQLITE_OK) rc = QueryInt(db.get(), "PRAGMA user_version", version);
        if (rc == SQLITE_OK) rc = QueryInt(db.get(), "SELECT count(*) FROM sqlite_master", objects);
        if (rc != SQLITE_OK) {
            reason = ErrorText(db.get(), rc);
            return IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unavailable;
        }
        fresh = applicationId == 0 && objects == 0;
        if (fresh || (applicationId == kApplicationId && version == kSchemaVersion))
            return Verdict::Usable;
        reason =
            applicationId == kApplicationId
                ? "written by another version of the game (schema " + std::to_string(version) + ")"
                : "it is not a profile: it holds other data";
        return Verdict::Damaged;
    }

    // Opens `path` ("" or ":memory:" for memory) and readies it for use.
    Verdict Attach(const std::string& path, std::string& reason) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(
            path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) {
            reason = ErrorText(raw, rc);
            return Verdict::Unavailable;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        const bool inMemory = path == ":memory:";
        std::string mode;
        if (!inMemory) {
            // One game owns its profile for the whole run. Holding the lock saves two lock calls
            // on every read and write, and set before the first read it keeps the log's index in
            // memory. Another process waits kBusyTimeoutMs for the file and is then refused.
            QueryText(raw, "PRAGMA locking_mode = EXCLUSIVE", mode);
        }
        // A file found damaged is kept as found: closing it must not checkpoint its log into it.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        bool fresh = false;
        if (const Verdict v = Inspect(fresh, reason); v != Verdict::Usable) return v;
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        if (!inMemory) {
            // WAL with synchronous=NORMAL: a commit reaches the OS before the write returns, so a
            // killed process loses nothing it was told was saved, and a commit costs no fsync.
            if (QueryText(raw, "PRAGMA journal_mode = WAL", mode) != SQLITE_OK || mode != "wal") {
                LogWarning("Profile: {} cannot use a write-ahead log (journal mode '{}')", path,
                           mode);
            }
            QueryText(raw, "PRAGMA synchronous = NORMAL", mode);
        }
        if (fresh && !CreateSchema(reason)) return Verdict::Unavailable;
        if (!PrepareStatements(reason)) return fresh ? Verdict::Unavailable : Verdict::Damaged;
        return Verdict::Usable;
    }

    std::int64_t CountObscuredRows() {
        std::int64_t rows = 0;
        QueryInt(db.get(), "SELECT count(*) FROM obscured", rows);
        return rows;
    }
};

ProfileDatabase::ProfileDatabase(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ProfileDatabase::~ProfileDatabase() {
    if (g_current == this) g_current = nullptr;
}

ProfileDatabase::Options ProfileDatabase::Options::FromEnvironment() {
    Options options;
    if (const char* keyFile = std::getenv(kKeyEnvironmentVariable); keyFile && *keyFile) {
        options.keyFile = keyFile;
    }
    return options;
}

std::unique_ptr<ProfileDatabase> ProfileDatabase::OpenInMemory() {
    InitSodium();
    auto impl = std::make_unique<Impl>();
    std::string reason;
    const Verdict verdict = impl->Attach(":memory:", reason);
    // An in-memory database fails only when SQLite itself cannot run.
    if (verdict != Verdict::Usable) {
        LogError("Profile: SQLite cannot open a database in memory ({})", reason);
        std::abort();
    }
    SecretKey key;
    crypto_kdf_keygen(key.data());
    impl->SetKey(key);
    return std::unique_ptr<ProfileDatabase>(new ProfileDatabase(std::move(impl)));
}

std::unique_ptr<ProfileDatabase> ProfileDatabase::Open(const fs::path& dataDir,
                                                       const Options& options) {
    InitSodium();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        LogError(
            "Profile: cannot create the data directory {} ({}); this run's profile is kept in "
            "memory only",
            dataDir.string(), ec.message());
        return OpenInMemory();
    }
    const fs::path file = dataDir / kDatabaseName;
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    std::string reason;
    const std::array<bool, 2> companionsBefore = CompanionsPresent(file);
    Verdict verdict = impl->Attach(file.string(), reason);
    if (verdict == Verdict::Damaged) {
        impl->Close();
        fs::path aside;
        if (!MoveDatabaseAside(file, companionsBefore, aside)) {
            LogError(
                "Profile: {} is damaged ({}) and cannot be moved aside; this run's profile is kept "
                "in "
                "memory only",
                file.string(), reason);
            return OpenInMemory();
        }
        LogWarning("Profile: {} was damaged ({}); moved it aside as {} and started from defaults",
                   file.string(), reason, aside.string());
        verdict = impl->Attach(file.string(), reason);
    }
    if (verdict != Verdict::Usable) {
        LogError("Profile: cannot open {} ({}); this run's profile is kept in memory only",
                 file.string(), reason);
        return OpenInMemory();
    }
    const fs::path keyFile = options.keyFile.empty() ? dataDir / kKeyFileName : options.keyFile;
    impl->SetKey(LoadOrCreateKey(keyFile, impl->CountObscuredRows()));
    return std::unique_ptr<ProfileDatabase>(new ProfileDatabase(std::move(impl)));
}

void ProfileDatabase::SetCurrent(ProfileDatabase* database) {
    g_current = database;
}

ProfileDatabase& ProfileDatabase::Current() {
    if (g_current) return *g_current;
    static const std::unique_ptr<ProfileDatabase> fallback = [] {
        LogWarning(
            "Profile: no profile database is open; values are kept in memory for this run only");
        return OpenInMemory();
    }();
    return *fallback;
}

const fs::path& ProfileDatabase::File() const {
    return impl_->file;
}

sqlite3* ProfileDatabase::SqliteHandle() {
    return impl_->db.get();
}

std::optional<PrefValue> ProfileDatabase::ReadPlain(std::string_view key, PrefType type) {
    const StatementUse s(impl_->plainGet);
    BindText(s.get(), 1, key);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        impl_->ReportOnce("plain", key,
                          "could not be read (" + ErrorText(impl_->db.get(), rc) + ")");
        return std::nullopt;
    }
    std::optional<PrefValue> value = ColumnPlainValue(s.get(), 0, 1);
    if (!value) {
        impl_->ReportOnce("plain", key, "is not a valid stored value");
    } else if (TypeOf(*value) != type) {
        impl_->ReportOnce("plain", key,
                          std::string("is stored as ") + TypeName(TypeOf(*value)) + ", read as " +
                              TypeName(type));
        value.reset();
    }
    return value;
}

void ProfileDatabase::WritePlain(std::string_view key, const PrefValue& value) {
    const StatementUse s(impl_->plainPut);
    BindText(s.get(), 1, key);
    sqlite3_bind_int(s.get(), 2, static_cast<int>(TypeOf(value)));
    BindPlainValue(s.get(), 3, value);
    impl_->Write(impl_->plainPut, key);
}

bool ProfileDatabase::HasPlainKey(std::string_view key) {
    const StatementUse s(impl_->plainHas);
    BindText(s.get(), 1, key);
    return sqlite3_step(s.get()) == SQLITE_ROW;
}

std::optional<PrefValue> ProfileDatabase::ReadObscured(std::string_view key, PrefType type) {
    const StatementUse s(impl_->obscuredGet);
    const RowId id = impl_->RowIdOf(key);
    BindBlob(s.get(), 1, id);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        impl_->ReportOnce("obscured", key,
                          "could not be read (" + ErrorText(impl_->db.get(), rc) + ")");
        return std::nullopt;
    }
    const std::optional<Bytes> plain =
        Unseal(impl_->valueKey, ColumnBlob(s.get(), 0), AsBytes(key));
    if (!plain) {
        impl_->ReportOnce("obscured", key,
                          "cannot be unsealed (edited, copied or sealed with another key)");
        return std::nullopt;
    }
    std::optional<PrefValue> value = DecodeValue(*plain);
    if (!value) {
        impl_->ReportOnce("obscured", key, "is not a valid stored value");
    } else if (TypeOf(*value) != type) {
        impl_->ReportOnce("obscured", key,
                          std::string("is stored as ") + TypeName(TypeOf(*value)) + ", read as " +
                              TypeName(type));
        value.reset();
    }
    return value;
}

void ProfileDatabase::WriteObscured(std::string_view key, const PrefValue& value) {
    const RowId id = impl_->RowIdOf(key);
    // Both nonces in one request: each request for randomness is a system call.
    std::array<unsigned char, 2 * kNonceBytes> nonces;
    randombytes_buf(nonces.data(), nonces.size());
    const Bytes name = Seal(impl_->nameKey, nonces.data(), AsBytes(key), id);
    const Bytes sealed =
        Seal(impl_->valueKey, nonces.data() + kNonceBytes, EncodeValue(value), AsBytes(key));
    const StatementUse s(impl_->obscuredPut);
    BindBlob(s.get(), 1, id);
    BindBlob(s.get(), 2, name);
    BindBlob(s.get(), 3, sealed);
    impl_->Write(impl_->obscuredPut, key);
}

bool ProfileDatabase::HasObscuredKey(std::string_view key) {
    const StatementUse s(impl_->obscuredHas);
    const RowId id = impl_->RowIdOf(key);
    BindBlob(s.get(), 1, id);
    return sqlite3_step(s.get()) == SQLITE_ROW;
}

std::vector<PrefEntry> ProfileDatabase::ListPlain() {
    std::vector<PrefEntry> entries;
    const StatementUse s(impl_->plainList);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        entries.push_back({ColumnText(s.get(), 0), true, ColumnPlainValue(s.get(), 1, 2)});
    }
    return entries;
}

std::vector<PrefEntry> ProfileDatabase::ListObscured() {
    std::vector<PrefEntry> entries;
    const StatementUse s(impl_->obscuredList);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        const ByteView id = ColumnBlob(s.get(), 0);
        const std::optional<Bytes> name = Unseal(impl_->nameKey, ColumnBlob(s.get(), 1), id);
        if (!name) {
            entries.push_back({Hex(id), false, std::nullopt});
            continue;
        }
        PrefEntry entry{std::string(name->begin(), name->end()), true, std::nullopt};
        if (const auto plain =
                Unseal(impl_->valueKey, ColumnBlob(s.get(), 2), AsBytes(entry.key))) {
            entry.value = DecodeValue(*plain);
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

PrefType TypeOf(const PrefValue& value) {
    return static_cast<PrefType>(value.index() + 1);
}

const char* TypeName(PrefType type) {
    switch (type) {
        case PrefType::String:
            return "string";
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::Long:
            return "long";
        case PrefType::Bool:
            return "bool";
        case PrefType::Vec3:
            return "vec3";
        case PrefType::Quat:
            return "quat";
    }
    return "unknown";
}

namespace {

template <typename T>
std::optional<T> ReadPlainAs(std::string_view key) {
    std::optional<PrefValue> value =
        ProfileDatabase::Current().ReadPlain(key, TypeOfAlternative<T>());
    if (!value) return std::nullopt;
    return std::get<T>(std::move(*value));
}

template <typename T>
std::optional<T> ReadObscuredAs(std::string_view key) {
    std::optional<PrefValue> value =
        ProfileDatabase::Current().ReadObscured(key, TypeOfAlternative<T>());
    if (!value) return std::nullopt;
    return std::get<T>(std::move(*value));
}

}  // namespace

std::string PlainPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return ReadPlainAs<std::string>(key).value_or(std::string(defaultValue));
}
void PlainPrefs::SetString(std::string_view key, std::string_view value) {
    ProfileDatabase::Current().WritePlain(key, PrefValue(std::string(value)));
}
int PlainPrefs::GetInt(std::string_view key, int defaultValue) {
    return ReadPlainAs<std::int32_t>(key).value_or(defaultValue);
}
void PlainPrefs::SetInt(std::string_view key, int value) {
    ProfileDatabase::Current().WritePlain(key, PrefValue(std::int32_t{value}));
}
float PlainPrefs::GetFloat(std::string_view key, float defaultValue) {
    return ReadPlainAs<float>(key).value_or(defaultValue);
}
void PlainPrefs::SetFloat(std::string_view key, float value) {
    ProfileDatabase::Current().WritePlain(key, value);
}
bool PlainPrefs::HasKey(std::string_view key) {
    return ProfileDatabase::Current().HasPlainKey(key);
}

std::string ObscuredPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return ReadObscuredAs<std::string>(key).value_or(std::string(defaultValue));
}
void ObscuredPrefs::SetString(std::string_view key, std::string_view value) {
    ProfileDatabase::Current().WriteObscured(key, PrefValue(std::string(value)));
}
int ObscuredPrefs::GetInt(std::string_view key, int defaultValue) {
    return ReadObscuredAs<std::int32_t>(key).value_or(defaultValue);
}
void ObscuredPrefs::SetInt(std::string_view key, int value) {
    ProfileDatabase::Current().WriteObscured(key, PrefValue(std::int32_t{value}));
}
float ObscuredPrefs::GetFloat(std::string_view key, float defaultValue) {
    return ReadObscuredAs<float>(key).value_or(defaultValue);
}
void ObscuredPrefs::SetFloat(std::string_view key, float value) {
    ProfileDatabase::Current().WriteObscured(key, value);
}
std::int64_t ObscuredPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    return ReadObscuredAs<std::int64_t>(key).value_or(defaultValue);
}
void ObscuredPrefs::SetLong(std::string_view key, std::int64_t value) {
    ProfileDatabase::Current().WriteObscured(key, value);
}
bool ObscuredPrefs::GetBool(std::string_view key, bool defaultValue) {
    return ReadObscuredAs<bool>(key).value_or(defaultValue);
}
void ObscuredPrefs::SetBool(std::string_view key, bool value) {
    ProfileDatabase::Current().WriteObscured(key, value);
}
Vec3 ObscuredPrefs::GetVec3(std::string_view key, const Vec3& defaultValue) {
    return ReadObscuredAs<Vec3>(key).value_or(defaultValue);
}
void ObscuredPrefs::SetVec3(std::string_view key, const Vec3& value) {
    ProfileDatabase::Current().WriteObscured(key, value);
}
Quat ObscuredPrefs::GetQuat(std::string_view key, const Quat& defaultValue) {
    return ReadObscuredAs<Quat>(key).value_or(defaultValue);
}
void ObscuredPrefs::SetQuat(std::string_view key, const Quat& value) {
    ProfileDatabase::Current().WriteObscured(key, value);
}
bool ObscuredPrefs::HasKey(std::string_view key) {
    return ProfileDatabase::Current().HasObscuredKey(key);
}

}  // namespace fw::platform
