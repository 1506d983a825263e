#pragma once
// The tables of the configuration database, read into records: one row-mapping declaration per table (the
// table and, in order, each column with the field it fills, like the JSON record mapping) and one reader:
//
//   const ConfigTable<CoinConfig> kCoinTable("coinconfig", {
//       {"id", &CoinConfig::id},
//       {"price", &CoinConfig::price},
//       {"real_num", &CoinConfig::realNum},
//       {"desc", &CoinConfig::desc},
//   });
//   kCoinTable.ReadInto(db, CoinData);                          // keyed by the row's id
//   kCoinTable.Read(db, [&](const CoinConfig& row) { ... });    // any other keeping
//
// A field's type says how its column is read: int (and enums) from an INTEGER column as a 32-bit value,
// double from REAL, std::string from TEXT. A column whose value lands elsewhere (a nested record, an array
// slot, a derived field) gives a function of the row and the cell instead of a field.
//
// Every table is read with the fixed query "select * from <table>", the table being one of these
// declarations (a plain lower-case name, checked), and its columns are looked up by name; rows come in the
// order the query returns them. A column the table lacks is logged once per read and reads as 0 or "".
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One running "select * from <table>"; its current row is read by column name.
class ConfigQuery {
public:
    ConfigQuery(sqlite3* db, const std::string& table);
    ~ConfigQuery();
    ConfigQuery(const ConfigQuery&) = delete;
    ConfigQuery& operator=(const ConfigQuery&) = delete;

    // The next row; false at the end (an error is logged).
    bool Step();
    int Int(const char* column);
    double Real(const char* column);
    std::string Text(const char* column);

private:
    int Index(const char* column);

    sqlite3_stmt* stmt_ = nullptr;
    std::string table_;
    std::map<std::string, int> columns_;
    // The same lookups by the address of the column's name: the declarations ask with the same names for
    // every row, and a lookup by text made a string per cell.
    std::map<const char*, int> byAddress_;
    std::set<std::string> missing_;
};

// One column of the current row.
class ConfigCell {
public:
    ConfigCell(ConfigQuery& query, const char* column) : query_(query), column_(column) {}
    int Int() const { return query_.Int(column_); }
    double Real() const { return query_.Real(column_); }
    std::string Text() const { return query_.Text(column_); }

private:
    ConfigQuery& query_;
    const char* column_;
};

template <class Row>
struct ConfigColumn {
    using Setter = std::function<void(Row&, const ConfigCell&)>;

    ConfigColumn(const char* column, Setter set) : name(column), read(std::move(set)) {}
    template <class F>
    requires std::is_same_v<F, int> || std::is_same_v<F, double> || std::is_same_v<F, std::string> ||
             std::is_enum_v<F>
    ConfigColumn(const char* column, F Row::*field) : name(column) {
        read = [field](Row& row, const ConfigCell& cell) {
            if constexpr (std::is_same_v<F, int>) {
                row.*field = cell.Int();
            } else if constexpr (std::is_same_v<F, double>) {
                row.*field = cell.Real();
            } else if constexpr (std::is_same_v<F, std::string>) {
                row.*field = cell.Text();
            } else {
                row.*field = static_cast<F>(cell.Int());
            }
        };
    }

    const char* name;
    Setter read;
};

// Whether `table` may stand in a query: lower-case letters, digits and "_" only. A refused name is logged.
bool IsConfigTableName(const std::string& table);

template <class Row>
class ConfigTable {
public:
    ConfigTable(std::string table, std::vector<ConfigColumn<Row>> columns)
        : table_(std::move(table)), columns_(std::move(columns)) {}

    const std::string& table() const { return table_; }

    // Hands every row, in query order, to `keep`.
    template <class Keep>
    void Read(sqlite3* db, Keep&& keep) const {
        if (!db || !IsConfigTableName(table_)) return;
        ConfigQuery query(db, table_);
        while (query.Step()) {
            Row row{};
            for (const ConfigColumn<Row>& c : columns_) c.read(row, ConfigCell(query, c.name));
            keep(std::move(row));
        }
    }
    // Stores every row under its id; a later row with the same id replaces the earlier one.
    template <class Key>
    void ReadInto(sqlite3* db, std::map<Key, Row>& into) const {
        Read(db, [&into](Row&& row) {
            Key key = row.id;
            into[std::move(key)] = std::move(row);
        });
    }

private:
    std::string table_;
    std::vector<ConfigColumn<Row>> columns_;
};
