#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "database_error.h"
#include "field_value.h"

struct sqlite3;

// What one statement answered: its rows (none for a write) and the number
// of rows it inserted, changed or deleted.
struct StatementResult {
    RowSet rows;
    int changes = 0;
};

// The database file may come from anywhere, so every statement is bounded:
// in the rows it copies out and in the bytes they take (the program's lists,
// colour maps and result tables are far smaller; a row of the file may hold
// a value of any size), and in the steps of SQLite's machine it may run (a
// recursive query or view can run for ever; the program's own statements
// take a few million steps at most, on networks of thousands of buses with
// hundreds of saved cases). A full answer of kMostRowsKept rows of the
// widest result table stays under kMostBytesKept.
inline constexpr std::size_t kMostRowsKept = 100'000;
inline constexpr std::size_t kMostBytesKept = 64 * 1024 * 1024;
inline constexpr long long kMostStatementSteps = 50'000'000;

// Prepares exactly one SQL statement, binds `parameters` to ?1, ?2, ... in
// order (their count must match the statement's), runs it to the end and
// copies its rows out. Values are only ever bound, never pasted into the
// SQL text. False, with `error` filled, when any step fails, when the
// statement answers more than `mostRows` rows or more than kMostBytesKept
// bytes (counting each value and the bytes of its text or blob; none are
// kept then, and the value past the bound is never copied), or runs past
// kMostStatementSteps (it is interrupted). The connection stays usable.
bool RunStatement(sqlite3* connection, std::string_view sql, const std::vector<FieldValue>& parameters,
                  StatementResult& result, DatabaseError& error, std::size_t mostRows = kMostRowsKept);

// The SQL text of a query stored by name in the database's StoredQueries
// table; false with `error` when there is no such query.
bool FindStoredQuery(sqlite3* connection, std::string_view name, std::string& sql, DatabaseError& error);
