/*
 * Runs one SQL statement on an SQLite connection under fixed bounds and copies its answer out as
 * rows of FieldValue. RunStatement prepares the text through Prepare, which refuses text holding
 * no statement or more than one. It then binds through Bind and steps under a StepBudget, whose
 * progress handler interrupts a statement that runs too long, while KeepColumn charges each kept
 * value against kMostBytesKept. FindStoredQuery reads a stored query's text with RunStatement,
 * then has IsPlainRead prepare it again under AuthorizeRead, which lets only reads and plain
 * functions through. The authorizer and the progress handler are set on the connection itself and
 * cleared again before the function that set them returns.
 */
#include "sql_statement.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

// Lets a unique_ptr finalize the statement it owns on every return path below.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Compiles the first statement of `sql` into `statement`, which owns it from then on. Text of only
// spaces or comments prepares to a null statement with SQLITE_OK, and that is refused here as
// misuse.
bool Prepare(sqlite3* connection, std::string_view sql, Statement& statement, DatabaseError& error) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // The size is passed, so the text need not end in a zero byte; `tail` is left just past the
    // first statement.
    if (sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK) {
        error = DatabaseError::FromConnection(connection);
        return false;
    }
    statement.reset(raw);
    if (!statement) {
        error = DatabaseError::Raised(SQLITE_MISUSE, "the command holds no SQL statement");
        return false;
    }
    // A second statement after the first would run unseen: refuse it.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    sqlite3_stmt* next = nullptr;
    const int rc = sqlite3_prepare_v2(connection, rest.data(), static_cast<int>(rest.size()), &next, nullptr);
    // A rest that fails to prepare is refused as well, so nothing but spaces or comments may
    // follow the first statement; finalizing a null `next` does nothing.
    if (rc != SQLITE_OK || next) {
        sqlite3_finalize(next);
        error = DatabaseError::Raised(SQLITE_MISUSE, "the command holds more than one SQL statement");
        return false;
    }
    return true;
}

// The i-th value goes to parameter i+1, since SQLite counts parameters from 1. A value holding
// none of the four typed alternatives binds NULL.
bool Bind(sqlite3* connection, sqlite3_stmt* statement, const std::vector<FieldValue>& parameters,
          DatabaseError& error) {
    // This is the largest parameter index, so a statement using ?1 and ?3 wants three values.
    const int wanted = sqlite3_bind_parameter_count(statement);
    if (wanted != static_cast<int>(parameters.size())) {
        error = DatabaseError::Raised(SQLITE_RANGE, "the statement takes " + std::to_string(wanted) +
                                                        " parameters, " + std::to_string(parameters.size()) +
                                                        " given");
        return false;
    }
    for (int i = 0; i < wanted; ++i) {
        const FieldValue& value = parameters[static_cast<std::size_t>(i)];
        int rc = SQLITE_OK;
        if (auto* number = std::get_if<std::int64_t>(&value)) {
            rc = sqlite3_bind_int64(statement, i + 1, *number);
        } else if (auto* real = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(statement, i + 1, *real);
        } else if (auto* text = std::get_if<std::string>(&value)) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not rely on
            // `parameters` staying alive.
            rc = sqlite3_bind_text64(statement, i + 1, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (auto* blob = std::get_if<Blob>(&value)) {
            rc = sqlite3_bind_blob64(statement, i + 1, blob->data(), blob->size(), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(statement, i + 1);
        }
        if (rc != SQLITE_OK) {
            error = DatabaseError::FromConnection(connection);
            return false;
        }
    }
    return true;
}

// What KeepColumn did: kept the value, stopped at the byte bound, or could not make the value.
enum class ColumnKept { Yes, PastTheBound, OutOfMemory };

// Appends a column's value to the row, counting the bytes of its text or
// blob into `keptBytes`; copies nothing when they would pass kMostBytesKept.
// A blob's size is known before its bytes are made, a text's only once
// SQLite has it in the form it hands out. SQLite makes a large value within
// its heap limit, and may fail to.
ColumnKept KeepColumn(sqlite3_stmt* statement, int column, std::size_t& keptBytes, std::vector<FieldValue>& row) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
            return ColumnKept::Yes;
        case SQLITE_FLOAT:
            row.emplace_back(sqlite3_column_double(statement, column));
            return ColumnKept::Yes;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // A null text with SQLITE_NOMEM means the text could not be made; any other null text
            // is kept as an empty string.
            if (!text && sqlite3_errcode(sqlite3_db_handle(statement)) == SQLITE_NOMEM) return ColumnKept::OutOfMemory;
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            // The count rises before the check, so once past the bound it stays past. With 60 MiB
            // kept, a 5 MiB text makes 65 MiB, more than the 64 MiB bound, and nothing is copied.
            if ((keptBytes += size) > kMostBytesKept) return ColumnKept::PastTheBound;
            row.emplace_back(std::string(text ? text : "", size));
            return ColumnKept::Yes;
        }
        case SQLITE_BLOB: {
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            if ((keptBytes += size) > kMostBytesKept) return ColumnKept::PastTheBound;
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
            // A zero-length blob comes back as null and is kept as an empty Blob; null with bytes
            // expected means the blob could not be made.
            if (!bytes && size > 0) return ColumnKept::OutOfMemory;
            row.emplace_back(bytes ? Blob(bytes, bytes + size) : Blob());
            return ColumnKept::Yes;
        }
        // SQLITE_NULL lands here and is kept as monostate.
        default:
            row.emplace_back(std::monostate{});
            return ColumnKept::Yes;
    }
}

// The authorizer of a stored query's preparation: the file may come from
// anywhere, so its queries may read tables and call the functions of plain
// SQL, and nothing else: no writes, no attaching, no pragmas, no functions
// that reach files or load code.
int AuthorizeRead(void*, int action, const char*, const char* second, const char*, const char*) {
    // For SQLITE_FUNCTION, `second` holds the function's name. A denied action makes the whole
    // preparation fail.
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_FUNCTION:
            // Names compare without case, so LOAD_EXTENSION is refused too.
            for (const char* outside : {"load_extension", "readfile", "writefile", "edit", "fts3_tokenizer"}) {
                if (second && sqlite3_stricmp(second, outside) == 0) return SQLITE_DENY;
            }
            return SQLITE_OK;
        default:
            return SQLITE_DENY;
    }
}

// One statement that only reads the database: prepared under the
// authorizer, which stays on only for that preparation.
bool IsPlainRead(sqlite3* connection, const std::string& sql) {
    sqlite3_set_authorizer(connection, AuthorizeRead, nullptr);
    Statement statement;
    DatabaseError ignored;
    const bool prepared = Prepare(connection, sql, statement, ignored);
    sqlite3_set_authorizer(connection, nullptr, nullptr);
    // Both the authorizer and SQLite's own read-only flag must pass. The preparation's error is
    // dropped, because the caller reports its own.
    return prepared && sqlite3_stmt_readonly(statement.get()) != 0;
}

// Counts the steps of one statement through SQLite's progress handler,
// which interrupts the statement once the budget is spent; removed again
// when the statement ends, however it ends.
class StepBudget {
public:
    static constexpr int kStepsPerCall = 1000;

    // A connection has one progress handler, so this one replaces any other, and the destructor
    // leaves none.
    explicit StepBudget(sqlite3* connection) : connection_(connection) {
        sqlite3_progress_handler(connection_, kStepsPerCall, &StepBudget::Spend, this);
    }
    ~StepBudget() { sqlite3_progress_handler(connection_, 0, nullptr, nullptr); }
    StepBudget(const StepBudget&) = delete;
    StepBudget& operator=(const StepBudget&) = delete;

    bool Spent() const { return left_ < 0; }

private:
    static int Spend(void* budget) {
        auto* self = static_cast<StepBudget*>(budget);
        self->left_ -= kStepsPerCall;
        // A nonzero answer makes SQLite interrupt the statement and fail its step; Spent lets
        // RunStatement tell this from other failures.
        return self->Spent() ? 1 : 0;
    }

    sqlite3* connection_;
    // Each call takes kStepsPerCall: with 50,000,000 steps, left_ reaches zero after 50,000 calls,
    // and the statement stops at about the next call.
    long long left_ = kMostStatementSteps;
};

}  // namespace

bool RunStatement(sqlite3* connection, std::string_view sql, const std::vector<FieldValue>& parameters,
                  StatementResult& result, DatabaseError& error, std::size_t mostRows) {
    // The result is cleared first, so a failure never leaves an earlier call's rows behind.
    result = {};
    if (!connection) {
        error = DatabaseError::Raised(SQLITE_MISUSE, "the database is not open");
        return false;
    }
    Statement statement;
    if (!Prepare(connection, sql, statement, error) || !Bind(connection, statement.get(), parameters, error))
        return false;

    // Column names are taken before stepping, so a statement that answers no rows still reports
    // them.
    const int columns = sqlite3_column_count(statement.get());
    for (int c = 0; c < columns; ++c) {
        const char* name = sqlite3_column_name(statement.get(), c);
        result.rows.columns.emplace_back(name ? name : "");
    }
    // Made after preparing and binding, so only stepping is counted; its destructor removes the
    // handler on every return below.
    StepBudget budget(connection);
    std::size_t keptBytes = 0;
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            error = budget.Spent() ? DatabaseError::Raised(SQLITE_INTERRUPT,
                                                           "the statement ran past " +
                                                               std::to_string(kMostStatementSteps) +
                                                               " steps and was stopped")
                                   : DatabaseError::FromConnection(connection);
            result.rows.rows.clear();
            return false;
        }
        // The check comes before a row is added, so exactly mostRows rows are kept: with mostRows
        // 2, the third row is refused.
        if (result.rows.rows.size() == mostRows) {
            error = DatabaseError::Raised(SQLITE_TOOBIG, "the statement answers more than " +
                                                             std::to_string(mostRows) + " rows");
            result.rows.rows = {};
            return false;
        }
        auto& row = result.rows.rows.emplace_back();
        row.reserve(static_cast<std::size_t>(columns));
        // Each row is charged for its vector and its value slots before any column is read, so
        // many rows of NULLs also reach the bound.
        keptBytes += sizeof row + static_cast<std::size_t>(columns) * sizeof(FieldValue);
        for (int c = 0; c < columns; ++c) {
            // Once past the bound no further column is read, so the value that passes it is never
            // copied.
            const ColumnKept kept = keptBytes > kMostBytesKept ? ColumnKept::PastTheBound
                                                               : KeepColumn(statement.get(), c, keptBytes, row);
            if (kept == ColumnKept::Yes) continue;
            error = kept == ColumnKept::OutOfMemory
                        ? DatabaseError::FromConnection(connection)
                        : DatabaseError::Raised(SQLITE_TOOBIG,
                                                "the statement answers more than " + std::to_string(kMostBytesKept) +
                                                    " bytes, at row " + std::to_string(result.rows.rows.size()) +
                                                    ", column " + result.rows.columns[static_cast<std::size_t>(c)]);
            result.rows.rows = {};
            return false;
        }
    }
    // A read leaves the count of the last write standing: it changed nothing.
    result.changes = sqlite3_stmt_readonly(statement.get()) ? 0 : sqlite3_changes(connection);
    return true;
}

bool FindStoredQuery(sqlite3* connection, std::string_view name, std::string& sql, DatabaseError& error) {
    StatementResult found;
    if (!RunStatement(connection, "SELECT Sql FROM StoredQueries WHERE Name = ?1",
                      {FieldValue(std::string(name))}, found, error))
        return false;
    // A stored query whose Sql is NULL or not text counts as missing; when a name is duplicated,
    // the first row answered is taken.
    if (found.rows.rows.empty() || !std::holds_alternative<std::string>(found.rows.rows.front().front())) {
        error = DatabaseError::Raised(SQLITE_ERROR, "no such stored query: " + std::string(name));
        return false;
    }
    sql = std::get<std::string>(found.rows.rows.front().front());
    if (!IsPlainRead(connection, sql)) {
        error = DatabaseError::Raised(SQLITE_AUTH, "refused stored query: " + std::string(name));
        return false;
    }
    return true;
}
