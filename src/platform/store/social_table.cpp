/*
 * Keeps one best value per kind and id in a SQLite table on the current profile connection. The
 * rule that only a better value replaces the stored one sits in the upsert statements, so the C++
 * never compares old with new. Reports go through one writer, which makes the table on demand;
 * queries go through one reader, whose loosely typed rows each getter checks for its own kind. The
 * object itself remembers what it has already logged, so a bad row or a failing database does not
 * flood the log.
 */
#include "platform/store/social_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/base/log.h"
#include "platform/store/prefs_store.h"

namespace fw::platform {
namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The value column has no declared type, so SQLite keeps each value as it was bound and typeof()
// can tell a whole number from a real or text.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS social(kind INTEGER NOT NULL, id TEXT NOT NULL, value NOT NULL, "
    "PRIMARY KEY(kind, id)) WITHOUT ROWID";
// A stored value that is not a number of its kind is replaced, whatever the new one is.
constexpr const char* kSubmitScore =
    "INSERT INTO social(kind, id, value) VALUES (?1, ?2, ?3) ON CONFLICT(kind, id) DO UPDATE SET "
    "value = excluded.value WHERE NOT (typeof(value) = 'integer' AND value >= excluded.value)";
// With 40 stored, a report of 25 changes nothing and 60 replaces it. A stored 250 fails the range
// test, so even a report of 5 replaces it.
constexpr const char* kSubmitProgress =
    "INSERT INTO social(kind, id, value) VALUES (?1, ?2, ?3) ON CONFLICT(kind, id) DO UPDATE SET "
    "value = excluded.value WHERE NOT (typeof(value) IN ('integer', 'real') AND value BETWEEN 0 "
    "AND 100 AND value >= excluded.value)";
constexpr const char* kSelectAll =
    "SELECT id, typeof(value), value FROM social WHERE kind = ?1 ORDER BY id";
constexpr const char* kSelectOne =
    "SELECT id, typeof(value), value FROM social WHERE kind = ?1 AND id = ?2";

const char* KindName(int kind) {
    return kind == 1 ? "score" : "achievement";
}

}  // namespace

// Reads and writes share the one flag, so the first failure of either silences both. `what`
// completes "could not ...".
void SocialTable::ReportFailure(std::string_view what, int code) {
    if (failureReported_) return;
    failureReported_ = true;
    LogError("Game services: could not {} in the profile ({}); further failures are not logged",
             what, sqlite3_errstr(code));
}

// The kind is part of the remembered key, so a score and an achievement with the same id are each
// logged once.
void SocialTable::ReportGarbled(Kind kind, const std::string& id, std::string_view what) {
    const int k = static_cast<int>(kind);
    if (!reported_.insert(std::to_string(k) + ":" + id).second) return;
    LogWarning("Game services: the stored {} '{}' {}; it is left out until it is reported again",
               KindName(k), id, what);
}

// `integer` is used for scores only and `number` for achievements only. True also covers a report
// that did not beat the stored value: the upsert then changes no row but still ends in
// SQLITE_DONE.
bool SocialTable::Submit(Kind kind, std::string_view id, double number, std::int64_t integer) {
    sqlite3* db = ProfileDatabase::Current().SqliteHandle();
    if (!db) return false;
    char* error = nullptr;
    // Run on every report because the current database can differ from one call to the next.
    int rc = sqlite3_exec(db, kCreate, nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK) {
        ReportFailure("make the game services' table", rc);
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, kind == Kind::Score ? kSubmitScore : kSubmitProgress, -1, &raw,
                            nullptr);
    // Owns the statement before the result is checked, so every return below finalizes it.
    Statement s(raw);
    if (rc != SQLITE_OK) {
        ReportFailure("save a game services' report", rc);
        return false;
    }
    sqlite3_bind_int(raw, 1, static_cast<int>(kind));
    sqlite3_bind_text(raw, 2, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    if (kind == Kind::Score)
        sqlite3_bind_int64(raw, 3, integer);
    else
        sqlite3_bind_double(raw, 3, number);
    rc = sqlite3_step(raw);
    if (rc != SQLITE_DONE) {
        ReportFailure("save a game services' report", rc);
        return false;
    }
    return true;
}

bool SocialTable::SubmitScore(std::string_view leaderboardId, std::int64_t value) {
    return Submit(Kind::Score, leaderboardId, 0, value);
}

bool SocialTable::SubmitProgress(std::string_view achievementId, double percent) {
    // std::clamp would let NaN through, and SQLite turns a bound NaN into NULL. Infinities are
    // fine: they clamp to 0 or 100.
    if (std::isnan(percent)) return false;
    return Submit(Kind::Achievement, achievementId, std::clamp(percent, 0.0, 100.0), 0);
}

std::vector<SocialTable::Row> SocialTable::Read(Kind kind, std::optional<std::string_view> id) {
    std::vector<Row> rows;
    sqlite3* db = ProfileDatabase::Current().SqliteHandle();
    if (!db) return rows;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, id ? kSelectOne : kSelectAll, -1, &raw, nullptr);
    Statement s(raw);
    // No table yet: nothing was ever reported on this profile.
    if (rc != SQLITE_OK) return rows;
    sqlite3_bind_int(raw, 1, static_cast<int>(kind));
    // Only kSelectOne has a second parameter.
    if (id) sqlite3_bind_text(raw, 2, id->data(), static_cast<int>(id->size()), SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(raw, 0);
        Row row;
        row.id = name ? reinterpret_cast<const char*>(name) : "";
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        // A whole number fills both fields, so an achievement stored as integer 50 still reads as
        // 50.0. A real leaves `integer` empty, which makes it unreadable as a score.
        if (type == "integer") {
            row.integer = sqlite3_column_int64(raw, 2);
            row.number = static_cast<double>(*row.integer);
        } else if (type == "real") {
            row.number = sqlite3_column_double(raw, 2);
        }
        rows.push_back(std::move(row));
    }
    // Rows read before the failure are still returned.
    if (rc != SQLITE_DONE) ReportFailure("read the game services' table", rc);
    return rows;
}

std::vector<SocialTable::Score> SocialTable::Scores() {
    std::vector<Score> out;
    for (Row& row : Read(Kind::Score, std::nullopt)) {
        if (!row.integer) {
            ReportGarbled(Kind::Score, row.id, "is not a whole number");
            continue;
        }
        out.push_back({std::move(row.id), *row.integer});
    }
    return out;
}

std::vector<SocialTable::Progress> SocialTable::Achievements() {
    std::vector<Progress> out;
    for (Row& row : Read(Kind::Achievement, std::nullopt)) {
        // Keep this range equal to the one in kSubmitProgress: a row left out here must be one
        // that the next report replaces.
        if (!row.number || !(*row.number >= 0 && *row.number <= 100)) {
            ReportGarbled(Kind::Achievement, row.id, "is not a percentage");
            continue;
        }
        out.push_back({std::move(row.id), *row.number});
    }
    return out;
}

// Kind and id form the primary key, so the loop sees one row at most.
std::optional<std::int64_t> SocialTable::BestScore(std::string_view leaderboardId) {
    for (Row& row : Read(Kind::Score, leaderboardId)) {
        if (row.integer) return row.integer;
        ReportGarbled(Kind::Score, row.id, "is not a whole number");
    }
    return std::nullopt;
}

std::optional<double> SocialTable::ProgressOf(std::string_view achievementId) {
    for (Row& row : Read(Kind::Achievement, achievementId)) {
        if (row.number && *row.number >= 0 && *row.number <= 100) return row.number;
        ReportGarbled(Kind::Achievement, row.id, "is not a percentage");
    }
    return std::nullopt;
}

}  // namespace fw::platform
