// Keeps the companion SQLite database wholly in memory and turns it to and from a byte image.
// FromImage checks the image's header, deserializes it, hardens the connection, reads user_version
// and upgrades an older schema step by step or marks a newer one read-only; a companion made from
// nothing gets its database and schema on first use through Db(). Changes are recorded by a
// session between BeginChanges and TakeChanges, and ApplyChanges replays such a changeset forwards
// or inverted. CompanionQuery wraps one prepared statement, and the article-identity functions act
// on the article column of every table in ArticleTables.
#define SQLITE_ENABLE_SESSION 1
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "core/companion/Companion.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace kv {

namespace {

// The 16 bytes every SQLite database file begins with, the closing zero included.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

// Version 1: pictures beyond the record's two and every caption; the tree of storage places, the
// place of each article and the stocktake marks.
constexpr const char* kSchema1 = R"(
CREATE TABLE picture(
  id INTEGER PRIMARY KEY,
  article TEXT NOT NULL,
  position INTEGER NOT NULL,
  file TEXT NOT NULL DEFAULT '',
  caption TEXT NOT NULL DEFAULT '');
CREATE INDEX picture_article ON picture(article, position);
CREATE TABLE place(
  id INTEGER PRIMARY KEY,
  parent INTEGER,
  name TEXT NOT NULL,
  position INTEGER NOT NULL DEFAULT 0,
  checked TEXT NOT NULL DEFAULT '');
CREATE TABLE article_place(
  article TEXT PRIMARY KEY,
  place INTEGER NOT NULL);
CREATE INDEX article_place_place ON article_place(place);
CREATE TABLE stocktake(
  article TEXT PRIMARY KEY,
  state INTEGER NOT NULL,
  date TEXT NOT NULL DEFAULT '');
)";

// Version 2: dated valuations and what the family should know (recipient, intended way, resale
// range); loans, the service log with its intervals and the decoder settings read from roster files.
// Dates are ISO texts (2026-12-14), money values plain numbers in the collection's currency.
constexpr const char* kSchema2 = R"(
CREATE TABLE valuation(
  id INTEGER PRIMARY KEY,
  article TEXT NOT NULL,
  date TEXT NOT NULL,
  value REAL NOT NULL,
  source TEXT NOT NULL DEFAULT '',
  note TEXT NOT NULL DEFAULT '');
CREATE INDEX valuation_article ON valuation(article, date);
CREATE TABLE estate(
  article TEXT PRIMARY KEY,
  recipient TEXT NOT NULL DEFAULT '',
  way TEXT NOT NULL DEFAULT '',
  low REAL,
  high REAL,
  complete INTEGER);
CREATE TABLE loan(
  id INTEGER PRIMARY KEY,
  article TEXT NOT NULL,
  borrower TEXT NOT NULL,
  date_out TEXT NOT NULL,
  due TEXT NOT NULL DEFAULT '',
  returned TEXT NOT NULL DEFAULT '',
  note TEXT NOT NULL DEFAULT '');
CREATE INDEX loan_article ON loan(article);
CREATE TABLE service(
  id INTEGER PRIMARY KEY,
  article TEXT NOT NULL,
  date TEXT NOT NULL,
  kind TEXT NOT NULL,
  hours REAL,
  km REAL,
  cost REAL,
  note TEXT NOT NULL DEFAULT '',
  picture INTEGER);
CREATE INDEX service_article ON service(article, date);
CREATE TABLE service_interval(
  id INTEGER PRIMARY KEY,
  article TEXT,
  category TEXT,
  kind TEXT NOT NULL,
  hours REAL,
  months INTEGER);
CREATE TABLE decoder_snapshot(
  id INTEGER PRIMARY KEY,
  article TEXT NOT NULL,
  date TEXT NOT NULL,
  source TEXT NOT NULL DEFAULT '',
  cvs TEXT NOT NULL DEFAULT '');
CREATE INDEX decoder_snapshot_article ON decoder_snapshot(article, date);
)";

// The connection's last error message is appended only when there is a connection.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    std::string text(what);
    if (db) text += std::string(": ") + sqlite3_errmsg(db);
    throw ECompanionError(text);
}

// Conflict handler for sqlite3changeset_apply: changed old values (DATA) and an existing row
// (CONFLICT) are overwritten; every other kind, including NOTFOUND, CONSTRAINT and FOREIGN_KEY,
// skips that one change.
int OnConflict(void*, int conflict, sqlite3_changeset_iter*) {
    // Undo and redo meet the rows as the changeset left them; should anything differ, the
    // changeset's values win and a row that is gone stays gone.
    if (conflict == SQLITE_CHANGESET_DATA || conflict == SQLITE_CHANGESET_CONFLICT)
        return SQLITE_CHANGESET_REPLACE;
    return SQLITE_CHANGESET_OMIT;
}

// A database in memory that serializes without a copy; it takes over `buffer` (made by
// sqlite3_malloc64, `size` bytes; null for an empty database) in every case.
sqlite3* OpenMemory(unsigned char* buffer, std::size_t size) {
    sqlite3* db = nullptr;
    // The buffer is freed on this path as well, so that it is taken over in every case.
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        sqlite3_free(buffer);
        throw ECompanionError("The companion database cannot be made: out of memory");
    }
    // FREEONCLOSE hands the buffer to SQLite, which frees it on close and also when deserializing
    // fails, so the failure branch frees nothing; RESIZEABLE lets the database grow beyond the
    // image, which is why the buffer must come from sqlite3_malloc64.
    const int rc = sqlite3_deserialize(db, "main", buffer, static_cast<sqlite3_int64>(size),
                                       static_cast<sqlite3_int64>(size),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        throw ECompanionDamaged("The companion database cannot be read");
    }
    return db;
}

} // namespace

// --- images --------------------------------------------------------------------------------------

CompanionImage::CompanionImage(std::size_t size) : size_(size) {
    // An empty image keeps a null buffer, which OpenMemory takes for an empty database.
    if (size == 0) return;
    // Allocated with sqlite3_malloc64 because OpenMemory hands it to SQLite, which frees it with
    // sqlite3_free.
    bytes_ = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (!bytes_) throw ECompanionError("The companion database cannot be read: out of memory");
}
CompanionImage::~CompanionImage() {
    sqlite3_free(bytes_);
}
CompanionImage::CompanionImage(CompanionImage&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}
CompanionImage& CompanionImage::operator=(CompanionImage&& other) noexcept {
    if (this != &other) {
        sqlite3_free(bytes_);
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}
// Hands the buffer over; the destructor then frees nothing.
unsigned char* CompanionImage::Release() {
    size_ = 0;
    return std::exchange(bytes_, nullptr);
}

// --- queries ---------------------------------------------------------------------------------------

CompanionQuery::CompanionQuery(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        Fail(db, "Companion statement");
}

CompanionQuery::~CompanionQuery() {
    sqlite3_finalize(stmt_);
}

CompanionQuery& CompanionQuery::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not outlive the call.
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}
CompanionQuery& CompanionQuery::Bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}
CompanionQuery& CompanionQuery::Bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
}
CompanionQuery& CompanionQuery::BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

bool CompanionQuery::Next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any result other than a row or done throws; Fail never returns.
    Fail(db_, "Companion statement");
}

// Steps to the end, discarding any rows, then resets and clears the bindings so the statement can
// be bound and run again.
void CompanionQuery::Run() {
    while (Next()) {
    }
    Reset();
}

void CompanionQuery::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string CompanionQuery::Text(int column) const {
    const unsigned char* p = sqlite3_column_text(stmt_, column);
    // A NULL column reads as an empty string.
    if (!p) return {};
    // The length comes from sqlite3_column_bytes after the text call, so embedded zeros are kept.
    return std::string(reinterpret_cast<const char*>(p),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}
int64_t CompanionQuery::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}
double CompanionQuery::Real(int column) const {
    return sqlite3_column_double(stmt_, column);
}
bool CompanionQuery::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
CompanionQuery::Kind CompanionQuery::KindOf(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return Kind::Int;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_TEXT:
        return Kind::Text;
    case SQLITE_BLOB:
        return Kind::Blob;
    default:
        return Kind::Null;
    }
}
int CompanionQuery::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}
std::string CompanionQuery::ColumnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

// --- the database ------------------------------------------------------------------------------------

Companion::Companion() = default;

Companion::~Companion() {
    // A session must be deleted before the connection it is attached to is closed.
    StopSession();
    if (db_) sqlite3_close(db_);
}

// The moved-from companion is left like a cleared one: no database, not recording, verified, at
// the current schema.
Companion::Companion(Companion&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), session_(std::exchange(other.session_, nullptr)),
      keys_(std::move(other.keys_)), recording_(std::exchange(other.recording_, false)),
      readOnly_(std::exchange(other.readOnly_, false)), verified_(std::exchange(other.verified_, true)),
      schema_(std::exchange(other.schema_, kCompanionSchema)) {}

Companion& Companion::operator=(Companion&& other) noexcept {
    if (this != &other) {
        StopSession();
        if (db_) sqlite3_close(db_);
        db_ = std::exchange(other.db_, nullptr);
        session_ = std::exchange(other.session_, nullptr);
        keys_ = std::move(other.keys_);
        recording_ = std::exchange(other.recording_, false);
        readOnly_ = std::exchange(other.readOnly_, false);
        verified_ = std::exchange(other.verified_, true);
        schema_ = std::exchange(other.schema_, kCompanionSchema);
    }
    return *this;
}

void Companion::Harden() {
    // The file comes from outside: its schema may hold triggers or views meant to run when we
    // write. None of ours has any, so none runs; nothing may load code or reach other files.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // With no database allowed to attach, statements cannot open other files.
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
}

sqlite3* Companion::Db() {
    // The database is made on first use: empty, hardened and with the full current schema. If
    // BeginChanges ran while there was no database, only recording_ was set, so the session starts
    // here and records the first writes.
    if (!db_) {
        db_ = OpenMemory(nullptr, 0);
        Harden();
        CreateSchema();
        if (recording_) {
            recording_ = false;
            BeginChanges();
        }
    }
    return db_;
}

void Companion::Exec(std::string_view sql) {
    const std::string text(sql);
    char* error = nullptr;
    // Going through Db() makes the database if there is none yet.
    if (sqlite3_exec(Db(), text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown failure";
        sqlite3_free(error);
        throw ECompanionError("Companion statement: " + message);
    }
}

void Companion::CreateSchema() {
    char* error = nullptr;
    const std::string sql =
        std::string(kSchema1) + kSchema2 + "PRAGMA user_version = " + std::to_string(kCompanionSchema) + ";";
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown failure";
        sqlite3_free(error);
        throw ECompanionError("The companion database cannot be made: " + message);
    }
    schema_ = kCompanionSchema;
}

void Companion::Upgrade() {
    // Version 0 is a database without our tables: no companion of ours. Each step raises
    // user_version in the same transaction. The file keeps its older version until a save
    // writes changed rows.
    struct Step {
        int to;
        const char* sql;
    };
    // Each entry lifts the schema to `to`; a database already there or past it skips the entry.
    // Example: a version-1 file runs the single step and ends at 2.
    static constexpr Step kSteps[] = {{2, kSchema2}};
    for (const Step& step : kSteps) {
        if (schema_ >= step.to) continue;
        const std::string sql = std::string("BEGIN;") + step.sql +
                                "PRAGMA user_version = " + std::to_string(step.to) + ";COMMIT;";
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown failure";
            sqlite3_free(error);
            // The rollback undoes a partly run step, so the database stays at its previous
            // version.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw ECompanionDamaged("it cannot be brought up to date: " + message);
        }
        schema_ = step.to;
    }
}

Companion Companion::FromImage(std::string_view image) {
    // The bytes are copied into an sqlite3_malloc64 buffer because OpenMemory must take ownership
    // of them.
    CompanionImage copy(image.size());
    if (!image.empty()) std::memcpy(copy.Data(), image.data(), image.size());
    return FromImage(std::move(copy));
}

Companion Companion::FromImage(CompanionImage&& owned) {
    const std::string_view image = owned.View();
    // An SQLite file is at least one 512-byte page and starts with the magic bytes.
    if (image.size() < 512 || image.substr(0, kSqliteMagic.size()) != kSqliteMagic)
        throw ECompanionDamaged("it is no SQLite database");
    // The header names the page size and, when it is current, the number of pages: a file cut
    // short or grown does not match them.
    auto byte = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(image[i])); };
    auto word = [&](std::size_t i) {
        return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3);
    };
    // The page size is a big-endian 16-bit value in which 1 stands for 65536; it must be a power
    // of two of at least 512.
    const uint32_t pageSize = byte(16) << 8 | byte(17);
    const uint64_t pageBytes = pageSize == 1 ? 65536 : pageSize;
    if (pageBytes < 512 || (pageBytes & (pageBytes - 1)) != 0)
        throw ECompanionDamaged("its header is damaged");
    // The page count is checked only when the two header words compared here match, as it is
    // current only then, and only when it is not zero. Example: 4096-byte pages and a count of 3
    // need exactly 12288 bytes.
    if (word(24) == word(92) && word(28) != 0 && pageBytes * word(28) != image.size())
        throw ECompanionDamaged("it is cut short or has bytes too many");
    // Whatever the header says, the image must consist of whole pages.
    if (image.size() % pageBytes != 0) throw ECompanionDamaged("it is cut short or has bytes too many");
    Companion c;
    const std::size_t size = owned.Size();
    c.db_ = OpenMemory(owned.Release(), size);
    c.Harden();
    // A database read from outside starts unverified; Verify runs the integrity check once, on
    // demand.
    c.verified_ = false;
    CompanionQuery version(c.db_, "PRAGMA user_version");
    version.Next();
    c.schema_ = static_cast<int>(version.Int(0));
    CompanionQuery tables(c.db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                                 "('picture', 'place', 'article_place', 'stocktake')");
    tables.Next();
    // A user_version below 1, or any of the four version-1 tables missing, means the file holds no
    // companion.
    if (c.schema_ < 1 || tables.Int(0) != 4) throw ECompanionDamaged("it holds no companion tables");
    // A newer schema than this code knows is opened read-only; an older one is upgraded in memory.
    if (c.schema_ > kCompanionSchema)
        c.readOnly_ = true;
    else if (c.schema_ < kCompanionSchema)
        c.Upgrade();
    return c;
}

std::string Companion::Verify() {
    // Already checked, or no database yet, reports no problem as an empty string.
    if (verified_ || !db_) return {};
    std::string result;
    try {
        CompanionQuery check(db_, "PRAGMA quick_check");
        // quick_check returns a single row "ok" when it finds nothing; otherwise its first row
        // describes a problem, and a failing statement's message stands in.
        if (check.Next()) result = check.Text(0);
    } catch (const ECompanionError& e) {
        result = e.what();
    }
    if (result == "ok") {
        verified_ = true;
        return {};
    }
    // A failed check leaves verified_ false, so the next call checks again.
    return result.empty() ? "the database check failed" : result;
}

int64_t Companion::Changes() const {
    // Rows inserted, updated or deleted on this connection since it opened; 0 while there is no
    // database.
    return db_ ? sqlite3_total_changes64(db_) : 0;
}

std::string Companion::Image() const {
    if (!db_) return {};
    sqlite3_int64 size = 0;
    // NOCOPY hands out SQLite's own memory, and its bytes are copied into the string at once; when
    // SQLite cannot hand it out, a separate serialized copy is made, copied and freed.
    if (unsigned char* p = sqlite3_serialize(db_, "main", &size, SQLITE_SERIALIZE_NOCOPY))
        return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(size));
    unsigned char* copy = sqlite3_serialize(db_, "main", &size, 0);
    if (!copy) throw ECompanionError("The companion database cannot be written: out of memory");
    std::string bytes(reinterpret_cast<const char*>(copy), static_cast<std::size_t>(size));
    sqlite3_free(copy);
    return bytes;
}

bool Companion::HasValues() const {
    if (!db_) return false;
    std::string sql = "SELECT EXISTS(SELECT 1 FROM place)";
    // place has no article column, so it is tested on its own; every article table is added to the
    // same query.
    for (const std::string& table : ArticleTables()) sql += " OR EXISTS(SELECT 1 FROM " + table + ")";
    CompanionQuery q(db_, sql);
    return q.Next() && q.Int(0) != 0;
}

void Companion::Clear() {
    // Returns to the state of a new companion: the session goes before the connection closes, and
    // the next use makes a fresh empty database.
    StopSession();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    keys_.reset();
    recording_ = false;
    readOnly_ = false;
    verified_ = true;
    schema_ = kCompanionSchema;
}

// --- changes -------------------------------------------------------------------------------------------

void Companion::StopSession() {
    if (session_) sqlite3session_delete(session_);
    session_ = nullptr;
}

// Starts a fresh session over all tables of the main database (attach with null). Without a
// database only recording_ is set.
void Companion::BeginChanges() {
    StopSession();
    recording_ = true;
    if (!db_) return; // made on first use, then recorded from there
    if (sqlite3session_create(db_, "main", &session_) != SQLITE_OK) Fail(db_, "Companion changes");
    if (sqlite3session_attach(session_, nullptr) != SQLITE_OK) {
        StopSession();
        Fail(db_, "Companion changes");
    }
}

// Ends recording and returns the session's changeset, or an empty string when no session ran. The
// session is deleted before any failure is thrown, so the next BeginChanges starts clean.
std::string Companion::TakeChanges() {
    recording_ = false;
    if (!session_) return {};
    int size = 0;
    void* p = nullptr;
    const int rc = sqlite3session_changeset(session_, &size, &p);
    StopSession();
    if (rc != SQLITE_OK) {
        sqlite3_free(p);
        Fail(db_, "Companion changes");
    }
    std::string bytes(static_cast<const char*>(p), static_cast<std::size_t>(size));
    sqlite3_free(p);
    return bytes;
}

void Companion::ApplyChanges(const std::string& changeset, bool inverted) {
    if (changeset.empty()) return;
    // Db() first, so a companion without a database gets one with its schema before the changes
    // are applied.
    Db();
    int size = static_cast<int>(changeset.size());
    void* data = const_cast<char*>(changeset.data());
    void* invertedData = nullptr;
    if (inverted) {
        // Undo inverts the stored changeset into a buffer SQLite allocates; redo applies the
        // stored bytes as they are.
        if (sqlite3changeset_invert(size, data, &size, &invertedData) != SQLITE_OK)
            Fail(db_, "Companion changes");
        data = invertedData;
    }
    // OnConflict decides each conflicting change; the inverted buffer is freed before the result
    // is checked, so a failure does not leave it allocated.
    const int rc = sqlite3changeset_apply(db_, size, data, nullptr, OnConflict, nullptr);
    sqlite3_free(invertedData);
    if (rc != SQLITE_OK) Fail(db_, "Companion changes");
}

// --- article identity ---------------------------------------------------------------------------------

const std::vector<std::string>& Companion::ArticleTables() {
    // Every table whose rows belong to one article (by its number in the column "article").
    static const std::vector<std::string> tables{"picture",   "article_place",    "stocktake",
                                                 "valuation", "estate",           "loan",
                                                 "service",   "service_interval", "decoder_snapshot"};
    return tables;
}

std::vector<std::string> Companion::Tables() const {
    std::vector<std::string> tables;
    if (!db_) return tables;
    // All tables by name, SQLite's internal ones left out.
    CompanionQuery q(
        db_,
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    while (q.Next()) tables.push_back(q.Text(0));
    return tables;
}

std::vector<std::string> Companion::Columns(std::string_view table) const {
    std::vector<std::string> columns;
    if (!db_) return columns;
    CompanionQuery q(db_, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    q.Bind(1, table);
    while (q.Next()) columns.push_back(q.Text(0));
    return columns;
}

std::vector<std::string> Companion::NumbersWithRows() const {
    std::vector<std::string> numbers;
    if (!db_) return numbers;
    std::string sql;
    for (const std::string& table : ArticleTables())
        sql += (sql.empty() ? "SELECT article FROM " : " UNION SELECT article FROM ") + table +
               " WHERE article IS NOT NULL";
    CompanionQuery q(db_, sql + " ORDER BY 1");
    while (q.Next()) numbers.push_back(q.Text(0));
    return numbers;
}

int64_t Companion::RowsOf(std::string_view number) const {
    if (!db_) return 0;
    std::string sql;
    for (const std::string& table : ArticleTables())
        sql +=
            (sql.empty() ? "SELECT " : " + ") + ("(SELECT count(*) FROM " + table + " WHERE article = ?1)");
    CompanionQuery q(db_, sql);
    q.Bind(1, number);
    return q.Next() ? q.Int(0) : 0;
}

void Companion::RenameArticle(std::string_view from, std::string_view to) {
    // Nothing to do without a database or when both numbers are the same.
    if (!db_ || from == to) return;
    for (const std::string& table : ArticleTables()) {
        // Where a table keys its rows by article, a row already under `to` is replaced by the
        // moving one instead of failing the update.
        CompanionQuery q(db_, "UPDATE OR REPLACE " + table + " SET article = ?2 WHERE article = ?1");
        q.Bind(1, from).Bind(2, to).Run();
    }
}

void Companion::DeleteArticle(std::string_view number) {
    if (!db_) return;
    for (const std::string& table : ArticleTables()) {
        // Only the article tables are cleared; place rows belong to no article and stay.
        CompanionQuery q(db_, "DELETE FROM " + table + " WHERE article = ?1");
        q.Bind(1, number).Run();
    }
}

} // namespace kv
