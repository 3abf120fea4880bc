#pragma once
// The companion database: what an article has beyond its record (more pictures and their
// captions, its storage place in a tree of places, stocktake marks). It lives beside the
// collection file as an SQLite database; while the collection is open it is held in memory and
// written whole on Save. Every value the record has stays in the record: the companion holds only
// what the record cannot.
//
// Rows name their article by its inventory number (as UTF-8 text). An article can have values
// only while its number is its own: not empty and held by no other article. Rows whose number no
// article holds (a save interrupted between the two files, a number changed by another program)
// are kept and can be listed; they are never dropped.
//
// Every change of the companion belongs to a step of the history: while a command records, the
// companion records its changes (an SQLite changeset), which undo applies inverted.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_session;
struct sqlite3_stmt;

namespace kv {

struct CompanionKeys;

// The companion file cannot be read: not an SQLite database, damaged, or not ours.
class ECompanionDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A statement failed on the open companion (a full memory, or a damaged database found late).
class ECompanionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The schema this program writes; a companion with a higher version opens read-only.
inline constexpr int kCompanionSchema = 2;

// A statement with its bound values; steps through its rows.
class CompanionQuery {
public:
    CompanionQuery(sqlite3* db, std::string_view sql);
    ~CompanionQuery();
    CompanionQuery(const CompanionQuery&) = delete;
    CompanionQuery& operator=(const CompanionQuery&) = delete;

    CompanionQuery& Bind(int index, std::string_view text);
    CompanionQuery& Bind(int index, int64_t value);
    CompanionQuery& Bind(int index, double value);
    CompanionQuery& BindNull(int index);
    // The next row (true) or the end (false); a failure throws ECompanionError.
    bool Next();
    // Runs a statement that returns no rows, then makes it ready to run again with new values.
    void Run();
    void Reset();
    std::string Text(int column) const;
    int64_t Int(int column) const;
    double Real(int column) const;
    bool IsNull(int column) const;
    enum class Kind { Null, Int, Real, Text, Blob };
    Kind KindOf(int column) const;
    int ColumnCount() const;
    std::string ColumnName(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Bytes in SQLite's own memory, which a database read from them takes over without a copy.
class CompanionImage {
public:
    CompanionImage() = default;
    // `size` bytes, not yet filled. Throws ECompanionError when there is no memory for them.
    explicit CompanionImage(std::size_t size);
    ~CompanionImage();
    CompanionImage(CompanionImage&& other) noexcept;
    CompanionImage& operator=(CompanionImage&& other) noexcept;
    CompanionImage(const CompanionImage&) = delete;
    CompanionImage& operator=(const CompanionImage&) = delete;
    char* Data() { return reinterpret_cast<char*>(bytes_); }
    std::size_t Size() const { return size_; }
    std::string_view View() const { return {reinterpret_cast<const char*>(bytes_), size_}; }
    unsigned char* Release();

private:
    unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

class Companion {
public:
    Companion();
    ~Companion();
    Companion(Companion&& other) noexcept;
    Companion& operator=(Companion&& other) noexcept;
    Companion(const Companion&) = delete;
    Companion& operator=(const Companion&) = delete;

    // The database image of a companion file (the bytes of an SQLite database). Throws
    // ECompanionDamaged when it is no database of ours (its header, its length and its tables are
    // looked at; the pages themselves are checked by Verify, before it is first written back); a
    // companion of an older schema is upgraded in memory; one of a newer schema opens read-only.
    static Companion FromImage(std::string_view image);
    // The same for bytes already in SQLite's memory: the database takes them over.
    static Companion FromImage(CompanionImage&& image);
    // Walks every page of a database that was read: empty when it is sound, else what is wrong.
    // A database made here, or verified once, is not walked again.
    std::string Verify();
    // A database that failed Verify is taken as it is from now on (its file was kept aside).
    void AcceptAsItIs() { verified_ = true; }
    // Counts every row changed since the database was made or read (undo and redo included):
    // equal counts mean nothing changed in between.
    int64_t Changes() const;
    // The whole database as the bytes of an SQLite file.
    std::string Image() const;

    // An in-memory database exists (it was read, or a value was made).
    bool Open() const { return db_ != nullptr; }
    // Any row in any table: a collection gets a companion file only when this is true (or when it
    // had one when it was opened).
    bool HasValues() const;
    // The schema is newer than this program knows: nothing may be changed.
    bool ReadOnly() const { return readOnly_; }
    int SchemaVersion() const { return schema_; }
    // The database, made (empty, with the schema) on first use.
    sqlite3* Db();
    // Runs statements that return nothing (schema work, tests).
    void Exec(std::string_view sql);
    // Forgets everything (a new collection).
    void Clear();
    // The key that seals the companion of a protected collection, kept while the collection is
    // open so that a save does not derive it again (made and used by CompanionFile).
    std::shared_ptr<CompanionKeys>& Keys() { return keys_; }

    // --- recording the changes of one command ---------------------------------------------------
    // From now on every change is noted (also of a database made later on).
    void BeginChanges();
    // The changes noted since BeginChanges as a changeset (empty when nothing changed); recording
    // stops.
    std::string TakeChanges();
    bool Recording() const { return recording_; }
    // Applies a changeset (inverted: takes it back). Changes made meanwhile outside the history do
    // not stop it: a row that is not where the changeset expects it is replaced or left alone.
    void ApplyChanges(const std::string& changeset, bool inverted);

    // --- article identity -----------------------------------------------------------------------
    // The tables whose rows name an article (column "article").
    static const std::vector<std::string>& ArticleTables();
    // Every table of the database, and the columns of one (empty when there is no such table).
    std::vector<std::string> Tables() const;
    std::vector<std::string> Columns(std::string_view table) const;
    // Every number that has rows, each once, sorted.
    std::vector<std::string> NumbersWithRows() const;
    // How many rows name the number.
    int64_t RowsOf(std::string_view number) const;
    // The rows of `from` name `to` from now on (a row `to` already has in a one-row-per-article
    // table is replaced).
    void RenameArticle(std::string_view from, std::string_view to);
    void DeleteArticle(std::string_view number);

private:
    void CreateSchema();
    void Upgrade();
    void Harden();
    void StopSession();

    sqlite3* db_ = nullptr;
    sqlite3_session* session_ = nullptr;
    std::shared_ptr<CompanionKeys> keys_;
    bool recording_ = false;
    bool readOnly_ = false;
    bool verified_ = true;
    int schema_ = kCompanionSchema;
};

} // namespace kv
