/*
 * Runs one select over a configuration table and hands out the current row's cells by column name.
 * The constructor prepares the statement and maps column names to positions, and Step has to
 * return true before Int, Real or Text read a row. If the prepare fails the statement stays null,
 * so the first Step returns false and the table reads as empty.
 */
#include "data/ConfigTable.h"

#include <sqlite3.h>

#include "engine/Log.h"

using engine::Debug;

bool IsConfigTableName(const std::string& table) {
    bool plain = !table.empty();
    for (char c : table) plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!plain) Debug::LogError("GameData: refused to read the table named \"" + table + "\"");
    return plain;
}

ConfigQuery::ConfigQuery(sqlite3* db, const std::string& table) : table_(table) {
    if (!db) return;
    // A table name cannot be bound as a parameter, so it must have passed IsConfigTableName, as
    // ConfigTable::Read ensures.
    const std::string sql = "select * from " + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
        Debug::LogError("GameData: cannot read table " + table + ": " + sqlite3_errmsg(db));
        stmt_ = nullptr;
        return;
    }
    for (int i = 0; i < sqlite3_column_count(stmt_); ++i) columns_[sqlite3_column_name(stmt_, i)] = i;
}

ConfigQuery::~ConfigQuery() {
    sqlite3_finalize(stmt_);
}

bool ConfigQuery::Step() {
    if (!stmt_) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        Debug::LogError("GameData: reading table " + table_ + " failed: " + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    return false;
}

int ConfigQuery::Int(const char* column) {
    int i = Index(column);
    return i < 0 ? 0 : sqlite3_column_int(stmt_, i);
}

double ConfigQuery::Real(const char* column) {
    int i = Index(column);
    return i < 0 ? 0.0 : sqlite3_column_double(stmt_, i);
}

std::string ConfigQuery::Text(const char* column) {
    int i = Index(column);
    if (i < 0) return {};
    // The length is taken after the text call, so it measures the converted text; an SQL NULL
    // gives a null pointer and reads as "".
    const unsigned char* t = sqlite3_column_text(stmt_, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt_, i)))
             : std::string();
}

int ConfigQuery::Index(const char* column) {
    // A missing column is cached as -1 too, so it is logged once.
    if (auto known = byAddress_.find(column); known != byAddress_.end()) return known->second;
    int index = -1;
    if (auto it = columns_.find(column); it != columns_.end()) {
        index = it->second;
    } else if (missing_.insert(column).second) {
        Debug::LogError("GameData: table " + table_ + " has no column " + column);
    }
    byAddress_.emplace(column, index);
    return index;
}
