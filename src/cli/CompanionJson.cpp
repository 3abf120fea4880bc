/*
 * Moves the rows of the SQLite-backed companion to and from the "companion" JSON member.
 * CompanionToJson reads every table in rowid order. Rows of a table with an "article" column are
 * grouped under that column's text, and the column is left out of each row; rows of other tables
 * go under "tables". It adds the numbers FindUnownedRows reports. CompanionFromJson clears the
 * companion, checks the schema and inserts all rows inside one transaction. The article key
 * supplies the "article" column, and any failure rolls back and rethrows.
 */
#include "cli/CompanionJson.h"

#include <algorithm>
#include <stdexcept>

#include "core/companion/ArticleRows.h"

namespace kv::cli {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// skip is the index of the column to leave out, or -1 to keep all columns. Kinds other than Int,
// Real and Null are read as text.
ordered_json RowToJson(const CompanionQuery& q, int skip) {
    ordered_json row = ordered_json::object();
    for (int i = 0; i < q.ColumnCount(); ++i) {
        if (i == skip) continue;
        const std::string name = q.ColumnName(i);
        switch (q.KindOf(i)) {
        case CompanionQuery::Kind::Int:
            row[name] = q.Int(i);
            break;
        case CompanionQuery::Kind::Real:
            row[name] = q.Real(i);
            break;
        case CompanionQuery::Kind::Null:
            row[name] = nullptr;
            break;
        default:
            row[name] = q.Text(i);
            break;
        }
    }
    return row;
}

// Every row key must be a column of the table. "article" is refused from the row because it comes
// only from the article key, or not at all for plain tables. For example, row
// {"id":1,"caption":"front"} under article "2" gives INSERT INTO "picture"("id", "caption",
// "article") VALUES (?1, ?2, ?3).
void InsertRow(Companion& companion, const std::string& table, const json& row, const std::string* article) {
    if (!row.is_object()) throw std::runtime_error("companion table \"" + table + "\": a row is no object");
    const std::vector<std::string> columns = companion.Columns(table);
    std::vector<std::string> names;
    std::vector<const json*> values;
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (std::find(columns.begin(), columns.end(), it.key()) == columns.end() || it.key() == "article")
            throw std::runtime_error("companion table \"" + table + "\" has no column \"" + it.key() + "\"");
        names.push_back(it.key());
        values.push_back(&it.value());
    }
    if (article) names.push_back("article");
    std::string sql = "INSERT INTO \"" + table + "\"(";
    for (std::size_t i = 0; i < names.size(); ++i) sql += (i ? ", \"" : "\"") + names[i] + "\"";
    sql += ") VALUES (";
    // Values are bound through numbered parameters, so they never become part of the SQL text.
    for (std::size_t i = 0; i < names.size(); ++i) sql += (i ? ", ?" : "?") + std::to_string(i + 1);
    sql += ")";
    CompanionQuery q(companion.Db(), sql);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const json& v = *values[i];
        const int at = static_cast<int>(i + 1);
        if (v.is_null())
            q.BindNull(at);
        else if (v.is_number_integer())
            q.Bind(at, v.get<int64_t>());
        else if (v.is_number())
            q.Bind(at, v.get<double>());
        else if (v.is_string())
            q.Bind(at, v.get<std::string>());
        else if (v.is_boolean())
            q.Bind(at, int64_t{v.get<bool>() ? 1 : 0});
        else
            throw std::runtime_error("companion table \"" + table + "\": column \"" + names[i] +
                                     "\" holds no value");
    }
    // The article takes the last parameter, which matches "article" being appended last to names.
    if (article) q.Bind(static_cast<int>(values.size() + 1), *article);
    q.Run();
}

} // namespace

ordered_json CompanionToJson(const Collection& c) {
    const Companion& companion = c.companion;
    // Returns JSON null when there are no companion values. WriteCollectionJson callers can then
    // leave the member out.
    if (!companion.HasValues()) return nullptr;
    // Db() is not const, so the const companion is cast to call it.
    sqlite3* db = const_cast<Companion&>(companion).Db();
    ordered_json out;
    out["schema"] = companion.SchemaVersion();
    ordered_json articles = ordered_json::object();
    ordered_json tables = ordered_json::object();
    for (const std::string& table : companion.Tables()) {
        const std::vector<std::string> columns = companion.Columns(table);
        const auto articleColumn = std::find(columns.begin(), columns.end(), "article");
        CompanionQuery q(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
        if (articleColumn == columns.end()) {
            ordered_json rows = ordered_json::array();
            while (q.Next()) rows.push_back(RowToJson(q, -1));
            // Tables without rows are left out of "tables".
            if (!rows.empty()) tables[table] = std::move(rows);
            continue;
        }
        // The column's position in Columns() is used as its index in the SELECT * result, so the
        // two must list columns in the same order.
        const int at = static_cast<int>(articleColumn - columns.begin());
        while (q.Next()) articles[q.Text(at)][table].push_back(RowToJson(q, at));
    }
    out["articles"] = std::move(articles);
    out["tables"] = std::move(tables);
    out["unowned"] = FindUnownedRows(c).numbers;
    return out;
}

// The clear comes first, so a null member leaves an empty companion.
void CompanionFromJson(const json& j, Collection& c) {
    c.companion.Clear();
    if (j.is_null()) return;
    if (!j.is_object()) throw std::runtime_error("\"companion\" is no object");
    // "schema" may be missing. It must be an integer no higher than kCompanionSchema; lower
    // versions are accepted.
    if (j.contains("schema") &&
        (!j["schema"].is_number_integer() || j["schema"].get<int64_t>() > kCompanionSchema))
        throw std::runtime_error("\"companion\" has a schema this program does not know");
    Companion& companion = c.companion;
    // The known tables are taken once, after a call to Db(), and every table name in the input is
    // checked against them before any insert.
    const std::vector<std::string> known = [&] {
        companion.Db();
        return companion.Tables();
    }();
    auto checkTable = [&](const std::string& table) {
        if (std::find(known.begin(), known.end(), table) == known.end())
            throw std::runtime_error("the companion has no table \"" + table + "\"");
    };
    // Plain tables are inserted first, then article tables. Each article table must have an
    // "article" column.
    companion.Exec("BEGIN");
    try {
        if (j.contains("tables")) {
            if (!j["tables"].is_object()) throw std::runtime_error("companion \"tables\" is no object");
            for (auto t = j["tables"].begin(); t != j["tables"].end(); ++t) {
                checkTable(t.key());
                if (!t.value().is_array())
                    throw std::runtime_error("companion table \"" + t.key() + "\" is no list");
                for (const json& row : t.value()) InsertRow(companion, t.key(), row, nullptr);
            }
        }
        if (j.contains("articles")) {
            if (!j["articles"].is_object()) throw std::runtime_error("companion \"articles\" is no object");
            for (auto a = j["articles"].begin(); a != j["articles"].end(); ++a) {
                if (!a.value().is_object())
                    throw std::runtime_error("companion article \"" + a.key() + "\" is no object");
                for (auto t = a.value().begin(); t != a.value().end(); ++t) {
                    checkTable(t.key());
                    const auto columns = companion.Columns(t.key());
                    if (std::find(columns.begin(), columns.end(), "article") == columns.end())
                        throw std::runtime_error("the companion table \"" + t.key() + "\" names no article");
                    if (!t.value().is_array())
                        throw std::runtime_error("companion table \"" + t.key() + "\" is no list");
                    for (const json& row : t.value()) InsertRow(companion, t.key(), row, &a.key());
                }
            }
        }
        companion.Exec("COMMIT");
    } catch (...) {
        companion.Exec("ROLLBACK");
        throw;
    }
}

} // namespace kv::cli
