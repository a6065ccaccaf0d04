#include "platform/store/prefs_store.h"

#include "platform/base/bounded_file.h"
#include "platform/base/log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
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
#include <map>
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
            // Sized first: g++ 12 sees a false overflow in an insert after the type byte.
            out.resize(1 + text.size());
            std::copy(text.begin(), text.end(), out.begin() + 1);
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

// Only a regular file of this user, not a link, is ever renamed, replaced or removed: a path
// given from outside may name a device, a folder or someone else's file.
bool IsOwnFile(const fs::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// What is at `path` when it is there but is not a file the game may use, in words; empty for a
// regular file (of this user, unless only read) or nothing at all.
std::string ForeignFileProblem(const fs::path& path, bool onlyRead = false) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) return "is a symbolic link, which is not followed";
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(info.st_mode)) return "is not a regular file (a pipe, device or socket)";
    if (!onlyRead && info.st_uid != ::geteuid()) return "belongs to another user";
    return {};
}

// Renames `file` to a free name beside it.
bool MoveFileAside(const fs::path& file, std::string_view what, fs::path& target) {
    if (!IsOwnFile(file)) return false;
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
        if (!IsOwnFile(companion)) continue;
        if (before[i]) {
            fs::rename(companion, target.string() + kCompanionSuffixes[i], ec);
        } else {
            fs::remove(companion, ec);
        }
    }
    return true;
}

// Copies `file` to a free name beside it, leaving the original in place.
bool CopyFileAside(const fs::path& file, std::string_view what, fs::path& target) {
    if (!IsOwnFile(file)) return false;
    target = AsideName(file, what);
    std::error_code ec;
    return fs::copy_file(file, target, fs::copy_options::none, ec) && !ec;
}

void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// SQLite's log checksum over `bytes` (a multiple of 8), continuing from `s`.
void WalChecksum(bool bigEndian, const unsigned char* bytes, std::size_t size,
                 std::array<std::uint32_t, 2>& s) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t a, b;
        if (bigEndian) {
            a = BigEndian32(bytes + i);
            b = BigEndian32(bytes + i + 4);
        } else {
            std::memcpy(&a, bytes + i, 4);
            std::memcpy(&b, bytes + i + 4, 4);
        }
        s[0] += a + s[1];
        s[1] += b + s[0];
    }
}

// SQLite ignores a write-ahead log, or the end of one, that fails its checksums, and says
// nothing. A log whose header is damaged, or in which a frame of the current generation fails
// while a later one of that generation follows, was garbled after it was written: the last
// commits are lost, and the player should hear of it. A log cut short by a killed write has
// nothing valid after its last good frame and is not reported.
bool WalIsGarbled(const fs::path& wal) {
    const BoundedRead read = ReadBoundedFile(wal, std::size_t{256} << 20, false);
    if (!read.ok() || read.bytes.empty()) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(read.bytes.data());
    const std::size_t size = read.bytes.size();
    constexpr std::size_t kHeader = 32, kFrameHeader = 24;
    if (size < kHeader) return true;
    const std::uint32_t magic = BigEndian32(bytes);
    if ((magic & 0xFFFFFFFEu) != 0x377f0682u) return true;
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t pageSize = BigEndian32(bytes + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return true;
    std::array<std::uint32_t, 2> sum{0, 0};
    WalChecksum(bigEndian, bytes, 24, sum);
    if (sum[0] != BigEndian32(bytes + 24) || sum[1] != BigEndian32(bytes + 28)) return true;
    const std::uint32_t salt1 = BigEndian32(bytes + 16), salt2 = BigEndian32(bytes + 20);
    bool broken = false;
    for (std::size_t at = kHeader; at + kFrameHeader + pageSize <= size;
         at += kFrameHeader + pageSize) {
        const unsigned char* frame = bytes + at;
        if (BigEndian32(frame + 8) != salt1 || BigEndian32(frame + 12) != salt2) {
            if (!broken) return false;  // an older generation: the log ends here
            continue;
        }
        if (broken) return true;
        std::array<std::uint32_t, 2> next = sum;
        WalChecksum(bigEndian, frame, 8, next);
        WalChecksum(bigEndian, frame + kFrameHeader, pageSize, next);
        if (next[0] != BigEndian32(frame + 16) || next[1] != BigEndian32(frame + 20)) {
            broken = true;
            continue;
        }
        sum = next;
    }
    return false;
}

enum class KeyFileState { Read, Missing, Damaged, Refused };

// Reads the install key. A file that is missing or does not hold a key can be replaced; one that
// is there but cannot be read, or is not a plain file of this user, is refused and left alone.
KeyFileState ReadKeyFile(const fs::path& path, SecretKey& key, std::string& problem,
                         bool onlyRead = false) {
    if (problem = ForeignFileProblem(path, onlyRead); !problem.empty())
        return KeyFileState::Refused;
    // A key cut short or grown by a few bytes is the game's own key file, damaged; anything larger
    // is some other file the key path was pointed at, and is not the game's to move.
    constexpr std::size_t kLargestDamagedKey = 2 * kKeyBytes;
    BoundedRead read = ReadBoundedFile(path, kLargestDamagedKey, false);
    if (read.missing) return KeyFileState::Missing;
    if (!read.ok()) {
        problem = read.error.starts_with("is larger") ? "is not a key file (" + read.error + ")"
                                                      : read.error;
        return KeyFileState::Refused;
    }
    if (read.bytes.size() != kKeyBytes) {
        sodium_memzero(read.bytes.data(), read.bytes.size());
        problem = "does not hold a key";
        return KeyFileState::Damaged;
    }
    std::copy_n(read.bytes.begin(), kKeyBytes, key.begin());
    sodium_memzero(read.bytes.data(), read.bytes.size());
    return KeyFileState::Read;
}

constexpr std::string_view kTempKeyInfix = ".new-";

// Writes the key durably with mode 0600. If another process created the file meanwhile, its key
// wins and is returned in `key`, so both processes seal with the same key.
bool WriteKeyFile(const fs::path& path, SecretKey& key) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + std::string(kTempKeyInfix) + std::to_string(::getpid());
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
        // link() never replaces what is there; the caller has moved any old key aside.
        if (::link(temp.c_str(), path.c_str()) != 0) {
            if (errno == EEXIST) {
                std::string problem;
                ok = ReadKeyFile(path, key, problem) == KeyFileState::Read;
            } else if (ForeignFileProblem(path).empty() && !fs::exists(path, ec)) {
                // Some file systems have no hard links; a plain rename is the next best.
                ok = ::rename(temp.c_str(), path.c_str()) == 0;
            } else {
                ok = false;
            }
        }
    }
    ::unlink(temp.c_str());
    if (ok) SyncDirectory(path.has_parent_path() ? path.parent_path() : fs::path("."));
    return ok;
}

// A start killed while writing the key leaves its temporary file behind; one whose process is
// gone is removed.
void RemoveStrayKeyFiles(const fs::path& keyFile) {
    const fs::path dir = keyFile.has_parent_path() ? keyFile.parent_path() : fs::path(".");
    const std::string prefix = keyFile.filename().string() + std::string(kTempKeyInfix);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        const bool alive = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (alive || !IsOwnFile(it->path())) continue;
        if (::unlink(it->path().c_str()) == 0)
            LogInfo("Profile: removed {}, left by a start that was stopped", it->path().string());
    }
}

struct LoadedKey {
    SecretKey key{};
    /// Made in this run: nothing sealed before can be read with it.
    bool fresh = false;
    /// The key file is there but cannot be used; the profile must not be touched.
    bool refused = false;
    std::string problem;
};

// The per-install key is kept in a file next to the profile. This is obfuscation against casual
// editing of the profile, not security: the key lives on the same device as the values it seals.
LoadedKey LoadOrCreateKey(const fs::path& path, std::int64_t sealedRows) {
    LoadedKey loaded;
    SecretKey& key = loaded.key;
    std::string problem;
    const KeyFileState state = ReadKeyFile(path, key, problem);
    if (state == KeyFileState::Read) return loaded;
    if (state == KeyFileState::Refused) {
        loaded.refused = true;
        loaded.problem = "the key file " + path.string() + " " + problem;
        return loaded;
    }

    loaded.fresh = true;
    crypto_kdf_keygen(key.data());
    if (state == KeyFileState::Damaged) {
        fs::path aside;
        if (!MoveFileAside(path, "damaged", aside)) {
            loaded.refused = true;
            loaded.problem =
                "the key file " + path.string() + " " + problem + " and cannot be moved aside";
            return loaded;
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
    } else if (state == KeyFileState::Damaged) {
        LogWarning("Profile: the key file {} {}; made a new key", path.string(), problem);
    } else {
        LogInfo("Profile: created the key file {}", path.string());
    }
    return loaded;
}

enum class Verdict { Usable, Damaged, Unavailable };

// The obscured row that tells the right key from a wrong one. Its id is fixed, not derived from
// the key, so that it is found (and left out of the listings) whatever key is in use.
constexpr std::string_view kKeyCheckName = "fw:key-check";
constexpr RowId kKeyCheckRow{};
constexpr std::string_view kKeyCheckValue = "fifthwheel";

constexpr const char* kAutoCheckpointPragma = "PRAGMA wal_autocheckpoint = 32";
constexpr const char* kJournalSizeLimitPragma = "PRAGMA journal_size_limit = 131072";

// `path` with the characters a file URI gives a meaning to escaped.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

ProfileDatabase* g_current = nullptr;

}  // namespace

using Notice = ProfileDatabase::Notice;

struct ProfileDatabase::Impl {
    Connection db;
    fs::path file;
    SecretKey rowIdKey{};
    SecretKey valueKey{};
    SecretKey nameKey{};
    Statement plainGet, plainPut, plainHas, plainList;
    Statement obscuredGet, obscuredPut, obscuredHas, obscuredList;
    std::unordered_set<std::string> reportedKeys;
    /// Writes that could not be saved: reads see them, and they are saved again at the next
    /// write and at each save point, so a full disk costs nothing once it has room again.
    std::map<std::string, PrefValue, std::less<>> pendingPlain, pendingObscured;
    bool savesFailing = false;
    Notice notice = Notice::None;
    bool readOnly = false;
    /// Added to the read-only file URI ("&immutable=1").
    std::string uriOptions;
    /// A private copy of the profile that is read instead of it; removed with the connection.
    fs::path scratch;

    ~Impl() {
        if (!scratch.empty()) {
            Close();
            std::error_code ec;
            fs::remove_all(scratch, ec);
        }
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

    bool Step(const Statement& s, std::string& error) {
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE) return true;
        error = ErrorText(db.get(), rc);
        return false;
    }

    bool TryWritePlain(std::string_view key, const PrefValue& value, std::string& error) {
        const StatementUse s(plainPut);
        BindText(s.get(), 1, key);
        sqlite3_bind_int(s.get(), 2, static_cast<int>(TypeOf(value)));
        BindPlainValue(s.get(), 3, value);
        return Step(plainPut, error);
    }

    bool TryWriteObscured(std::string_view key, const PrefValue& value, std::string& error,
                          const RowId* fixedId = nullptr) {
        const RowId id = fixedId ? *fixedId : RowIdOf(key);
        // Both nonces in one request: each request for randomness is a system call.
        std::array<unsigned char, 2 * kNonceBytes> nonces;
        randombytes_buf(nonces.data(), nonces.size());
        const Bytes name = Seal(nameKey, nonces.data(), AsBytes(key), id);
        const Bytes sealed =
            Seal(valueKey, nonces.data() + kNonceBytes, EncodeValue(value), AsBytes(key));
        const StatementUse s(obscuredPut);
        BindBlob(s.get(), 1, id);
        BindBlob(s.get(), 2, name);
        BindBlob(s.get(), 3, sealed);
        return Step(obscuredPut, error);
    }

    void Write(bool obscured, std::string_view key, const PrefValue& value) {
        auto& pending = obscured ? pendingObscured : pendingPlain;
        std::string error;
        const bool ok =
            obscured ? TryWriteObscured(key, value, error) : TryWritePlain(key, value, error);
        if (!ok) {
            pending.insert_or_assign(std::string(key), value);
            if (!savesFailing) {
                savesFailing = true;
                LogError(
                    "Profile: could not save '{}' ({}); values that cannot be saved are kept for "
                    "this run and saved as soon as that works again",
                    key, error);
            }
            return;
        }
        if (auto it = pending.find(key); it != pending.end()) pending.erase(it);
        SavePending();
    }

    // Saves the writes that failed before; true when none is left.
    bool SavePending() {
        std::string error;
        for (bool obscured : {false, true}) {
            auto& pending = obscured ? pendingObscured : pendingPlain;
            while (!pending.empty()) {
                auto it = pending.begin();
                const bool ok = obscured ? TryWriteObscured(it->first, it->second, error)
                                         : TryWritePlain(it->first, it->second, error);
                if (!ok) return false;
                pending.erase(it);
            }
        }
        if (savesFailing) {
            savesFailing = false;
            LogInfo("Profile: saving works again; the values kept meanwhile are saved");
        }
        return true;
    }

    const PrefValue* Pending(bool obscured, std::string_view key) const {
        const auto& pending = obscured ? pendingObscured : pendingPlain;
        const auto it = pending.find(key);
        return it == pending.end() ? nullptr : &it->second;
    }

    // Moves the log's contents into the database file and empties the log, so that the file
    // alone holds the profile and the log stays small on a nearly full disk.
    void Checkpoint() {
        if (file.empty() || readOnly) return;
        int logFrames = 0, done = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                                 &logFrames, &done);
        if (rc != SQLITE_OK && !savesFailing)
            LogWarning("Profile: could not fold the log into {} ({})", file.string(),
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
        const bool inMemory = path == ":memory:";
        // A link in place of the file is refused, not followed.
        const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                   : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        const int rc = sqlite3_open_v2(
            readOnly ? ("file:" + UriPath(path) + "?mode=ro" + uriOptions).c_str() : path.c_str(),
            &raw, flags | SQLITE_OPEN_NOMUTEX | (inMemory ? 0 : SQLITE_OPEN_NOFOLLOW), nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) {
            reason = ErrorText(raw, rc);
            return Verdict::Unavailable;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        std::string mode;
        if (!inMemory && !readOnly) {
            // One game owns its profile for the whole run. Holding the lock saves two lock calls
            // on every read and write, and set before the first read it keeps the log's index in
            // memory. Another process waits kBusyTimeoutMs for the file and is then refused.
            QueryText(raw, "PRAGMA locking_mode = EXCLUSIVE", mode);
        }
        // A file found damaged is kept as found: closing it must not checkpoint its log into it.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        bool fresh = false;
        if (const Verdict v = Inspect(fresh, reason); v != Verdict::Usable) return v;
        if (readOnly) {
            if (fresh) {
                reason = "it holds no profile";
                return Verdict::Unavailable;
            }
            return PrepareStatements(reason) ? Verdict::Usable : Verdict::Damaged;
        }
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        if (!inMemory) {
            // WAL with synchronous=NORMAL: a commit reaches the OS before the write returns, so a
            // killed process loses nothing it was told was saved, and a commit costs no fsync.
            if (QueryText(raw, "PRAGMA journal_mode = WAL", mode) != SQLITE_OK || mode != "wal") {
                LogWarning("Profile: {} cannot use a write-ahead log (journal mode '{}')", path,
                           mode);
            }
            QueryText(raw, "PRAGMA synchronous = NORMAL", mode);
            // The log is folded into the file every kAutoCheckpointPages and cut back to
            // kJournalSizeLimit, so a nearly full disk is not filled by a log many times the size
            // of the profile.
            QueryText(raw, kAutoCheckpointPragma, mode);
            QueryText(raw, kJournalSizeLimitPragma, mode);
        }
        if (fresh && !CreateSchema(reason)) return Verdict::Unavailable;
        if (fresh) Checkpoint();
        if (!PrepareStatements(reason)) return fresh ? Verdict::Unavailable : Verdict::Damaged;
        return Verdict::Usable;
    }

    std::int64_t CountObscuredRows() {
        std::int64_t rows = 0;
        QueryInt(db.get(), "SELECT count(*) FROM obscured", rows);
        return rows;
    }

    // Whether the key is the one the profile was sealed with. The check row is sealed like any
    // value; a profile from before it was added is checked against its other rows instead.
    bool KeyMatches() {
        if (const auto check = ReadSealed(kKeyCheckName)) return IsKeyCheck(*check);
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db.get(), "SELECT id, name FROM obscured WHERE id != ?1 LIMIT 64",
                               -1, &raw, nullptr) != SQLITE_OK) {
            return true;
        }
        const Statement s(raw);
        BindBlob(s.get(), 1, kKeyCheckRow);
        bool anyRow = false;
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            anyRow = true;
            if (Unseal(nameKey, ColumnBlob(s.get(), 1), ColumnBlob(s.get(), 0))) return true;
        }
        return !anyRow;
    }

    void WriteKeyCheck() {
        if (readOnly) return;
        if (const auto check = ReadSealed(kKeyCheckName); check && IsKeyCheck(*check)) return;
        // Not kept for a retry when it fails: the next start writes it.
        std::string error;
        TryWriteObscured(kKeyCheckName, std::string(kKeyCheckValue), error, &kKeyCheckRow);
    }

    static bool IsKeyCheck(const Bytes& plain) {
        const std::optional<PrefValue> value = DecodeValue(plain);
        return value && TypeOf(*value) == PrefType::String &&
               std::get<std::string>(*value) == kKeyCheckValue;
    }

    std::optional<Bytes> ReadSealed(std::string_view key) {
        const StatementUse s(obscuredGet);
        BindBlob(s.get(), 1, kKeyCheckRow);
        if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
        return Unseal(valueKey, ColumnBlob(s.get(), 0), AsBytes(key));
    }
};

ProfileDatabase::ProfileDatabase(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ProfileDatabase::~ProfileDatabase() {
    if (g_current == this) g_current = nullptr;
    if (!impl_->db || impl_->readOnly) return;
    impl_->SavePending();
    if (const std::size_t lost = impl_->pendingPlain.size() + impl_->pendingObscured.size())
        LogError("Profile: {} values could not be saved before the end of the run", lost);
    impl_->Checkpoint();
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

namespace {

// Nothing of the profile on disk is touched: this run plays in memory and the player is told.
std::unique_ptr<ProfileDatabase> InMemoryBecause(const std::string& why,
                                                 std::unique_ptr<ProfileDatabase> db) {
    LogError("Profile: {}; this run's profile is kept in memory only and is not saved", why);
    return db;
}

}  // namespace

std::unique_ptr<ProfileDatabase> ProfileDatabase::Open(const fs::path& dataDir,
                                                       const Options& options) {
    InitSodium();
    const auto inMemory = [](const std::string& why) {
        auto db = InMemoryBecause(why, OpenInMemory());
        db->impl_->notice = Notice::InMemoryOnly;
        return db;
    };
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec)
        return inMemory("cannot create the data folder " + dataDir.string() + ": " + ec.message());
    const fs::path file = dataDir / kDatabaseName;
    const fs::path keyFile = options.keyFile.empty() ? dataDir / kKeyFileName : options.keyFile;
    if (const std::string problem = ForeignFileProblem(file); !problem.empty())
        return inMemory(file.string() + " " + problem);
    RemoveStrayKeyFiles(keyFile);
    {
        SecretKey probe{};
        std::string problem;
        const KeyFileState state = ReadKeyFile(keyFile, probe, problem);
        sodium_memzero(probe.data(), probe.size());
        if (state == KeyFileState::Refused)
            return inMemory("the key file " + keyFile.string() + " " + problem);
    }

    Notice notice = Notice::None;
    const fs::path wal = file.string() + kCompanionSuffixes[0];
    // Told only once the file itself is found usable: a damaged file goes aside with its log.
    const bool walGarbled = IsOwnFile(wal) && WalIsGarbled(wal);
    if (IsOwnFile(file) && fs::file_size(file, ec) == 0 && !ec &&
        !(IsOwnFile(wal) && fs::file_size(wal, ec) > 0 && !ec)) {
        fs::path aside;
        if (MoveFileAside(file, "empty", aside)) {
            LogWarning("Profile: {} was empty (0 bytes); kept it as {} and started a new profile",
                       file.string(), aside.string());
            notice = Notice::ReplacedDamaged;
        }
    }

    auto impl = std::make_unique<Impl>();
    impl->file = file;
    std::string reason;
    std::array<bool, 2> companionsBefore = CompanionsPresent(file);
    Verdict verdict = impl->Attach(file.string(), reason);
    if (verdict == Verdict::Damaged) {
        impl->Close();
        fs::path aside;
        if (!MoveDatabaseAside(file, companionsBefore, aside))
            return inMemory(file.string() + " is damaged (" + reason +
                            ") and cannot be moved aside");
        LogWarning("Profile: {} was damaged ({}); moved it aside as {} and started from defaults",
                   file.string(), reason, aside.string());
        notice = Notice::ReplacedDamaged;
        verdict = impl->Attach(file.string(), reason);
    }
    if (verdict != Verdict::Usable) return inMemory("cannot open " + file.string() + ": " + reason);
    if (walGarbled && notice == Notice::None) {
        // Nothing has been written yet, so the log is still as it was found.
        fs::path copy;
        const bool kept = CopyFileAside(wal, "damaged", copy);
        LogWarning(
            "Profile: the log {} is damaged; the values saved last before this may be lost{}",
            wal.string(), kept ? " (the log is kept as " + copy.string() + ")" : std::string());
        notice = Notice::LogDamaged;
    }

    LoadedKey key = LoadOrCreateKey(keyFile, impl->CountObscuredRows());
    if (key.refused) return inMemory(key.problem);
    impl->SetKey(key.key);
    if (!key.fresh && !impl->KeyMatches()) {
        // Sealed with another install's key: reading on would show defaults and then overwrite
        // the profile with them, so it is kept whole beside the new one.
        impl->Close();
        companionsBefore = CompanionsPresent(file);
        fs::path aside;
        if (!MoveDatabaseAside(file, companionsBefore, aside))
            return inMemory(file.string() +
                            " was sealed with another key and cannot be moved aside");
        LogError(
            "Profile: {} was sealed with another key than {}; kept it as {} and started a new "
            "profile",
            file.string(), keyFile.string(), aside.string());
        notice = Notice::ReplacedOtherKey;
        verdict = impl->Attach(file.string(), reason);
        if (verdict != Verdict::Usable)
            return inMemory("cannot open " + file.string() + ": " + reason);
        impl->SetKey(key.key);
    } else if (key.fresh && impl->CountObscuredRows() > 0) {
        notice = Notice::KeyLost;
    }
    sodium_memzero(key.key.data(), key.key.size());
    impl->WriteKeyCheck();
    impl->notice = notice;
    return std::unique_ptr<ProfileDatabase>(new ProfileDatabase(std::move(impl)));
}

std::unique_ptr<ProfileDatabase> ProfileDatabase::OpenReadOnly(const fs::path& dataDir,
                                                               const Options& options,
                                                               std::string& error) {
    InitSodium();
    const fs::path file = dataDir / kDatabaseName;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        error = "there is no profile in " + dataDir.string();
        return nullptr;
    }
    if (const std::string problem = ForeignFileProblem(file, true); !problem.empty()) {
        error = file.string() + " " + problem;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->readOnly = true;
    // Reading a log needs an index file beside it, which a read-only folder cannot take: a
    // profile with a log is read from a private copy. Without one the file is read as it is.
    fs::path source = file;
    const fs::path wal = file.string() + kCompanionSuffixes[0];
    if (fs::exists(fs::symlink_status(wal, ec)) && fs::file_size(wal, ec) > 0 && !ec) {
        std::string pattern = (fs::temp_directory_path(ec) / "fifthwheel-dump-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = std::string("cannot make a scratch folder (") + std::strerror(errno) + ")";
            return nullptr;
        }
        impl->scratch = pattern;
        source = impl->scratch / kDatabaseName;
        fs::copy_file(file, source, ec);
        if (!ec) fs::copy_file(wal, source.string() + kCompanionSuffixes[0], ec);
        if (ec) {
            error = "cannot copy " + file.string() + ": " + ec.message();
            return nullptr;
        }
    } else {
        impl->uriOptions = "&immutable=1";
    }
    std::string reason;
    if (impl->Attach(source.string(), reason) != Verdict::Usable) {
        error = "cannot read " + file.string() + ": " + reason;
        return nullptr;
    }
    const fs::path keyFile = options.keyFile.empty() ? dataDir / kKeyFileName : options.keyFile;
    SecretKey key{};
    std::string problem;
    if (ReadKeyFile(keyFile, key, problem, true) != KeyFileState::Read) {
        // The plain values still show; the obscured ones list as unreadable.
        LogWarning("Profile: the key file {} {}; obscured values cannot be shown", keyFile.string(),
                   problem.empty() ? "is missing" : problem);
        crypto_kdf_keygen(key.data());
    }
    impl->SetKey(key);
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

ProfileDatabase::Notice ProfileDatabase::OpenNotice() const {
    return impl_->notice;
}

bool ProfileDatabase::SavesFailing() const {
    return impl_->savesFailing;
}

void ProfileDatabase::SavePoint() {
    if (impl_->readOnly) return;
    impl_->SavePending();
    impl_->Checkpoint();
}

const fs::path& ProfileDatabase::File() const {
    return impl_->file;
}

sqlite3* ProfileDatabase::SqliteHandle() {
    return impl_->db.get();
}

std::optional<PrefValue> ProfileDatabase::ReadPlain(std::string_view key, PrefType type) {
    if (const PrefValue* pending = impl_->Pending(false, key))
        return TypeOf(*pending) == type ? std::optional<PrefValue>(*pending) : std::nullopt;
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
    assert(TypeOf(value) <= PrefType::Float && "the plain store keeps strings, ints and floats");
    impl_->Write(false, key, value);
}

bool ProfileDatabase::HasPlainKey(std::string_view key) {
    if (impl_->Pending(false, key)) return true;
    const StatementUse s(impl_->plainHas);
    BindText(s.get(), 1, key);
    return sqlite3_step(s.get()) == SQLITE_ROW;
}

std::optional<PrefValue> ProfileDatabase::ReadObscured(std::string_view key, PrefType type) {
    if (const PrefValue* pending = impl_->Pending(true, key))
        return TypeOf(*pending) == type ? std::optional<PrefValue>(*pending) : std::nullopt;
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
    impl_->Write(true, key, value);
}

bool ProfileDatabase::HasObscuredKey(std::string_view key) {
    if (impl_->Pending(true, key)) return true;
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
        if (std::ranges::equal(id, kKeyCheckRow)) continue;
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

std::vector<unsigned char> EncodeStoredValue(const PrefValue& value) {
    return EncodeValue(value);
}

std::optional<PrefValue> DecodeStoredValue(std::span<const unsigned char> bytes) {
    return DecodeValue(bytes);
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
