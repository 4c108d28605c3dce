/*
 * Runs a query into an in-memory RowSet and walks it by a current-row index. Open, OpenColumns and
 * Execute all close first, then set query_, then fill rows_ and mark the set open only on success.
 * A failed run therefore leaves the set closed. Table sources are checked to be real tables, and
 * their names are quoted before being put into SQL. Field reads find the column by name in the
 * current row and convert it. Every failure goes through Fail, which builds the error text with
 * the query and copies it to the database's failure record.
 */
#include "ado_recordset.h"

#include <sqlite3.h>

#include "ado_command.h"
#include "ado_database.h"
#include "combo_items.h"
#include "prompt.h"
#include "sql_statement.h"

namespace {

// A table name as an SQL identifier: between double quotes, inner quotes
// doubled, so that no name can end the identifier early.
std::string QuotedIdentifier(std::string_view name) {
    // For example, a"b becomes "a""b", with the outer quotes added.
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Whether the main database holds a table of that name (a view is none),
// matched as SQLite matches names: ignoring the case of ASCII letters.
bool FindTable(sqlite3* connection, const std::string& name, bool& isTable, DatabaseError& error) {
    StatementResult found;
    // The name is bound as ?1, so it never becomes part of the SQL text.
    if (!RunStatement(connection, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                      {FieldValue(name)}, found, error))
        return false;
    // Any returned row means a table. No row means no table, or only a view of that name.
    isTable = !found.rows.rows.empty();
    return true;
}

}  // namespace

CADORecordset::CADORecordset(CADODataBase* database) : database_(database), rowLimit_(kMostRowsKept) {}

bool CADORecordset::Open(CADODataBase* database, std::string_view source, RecordsetSource kind) {
    // The given database is used only when none was set; an existing one is kept.
    if (!database_) database_ = database;
    return Open(source, kind);
}

bool CADORecordset::Open(std::string_view source, RecordsetSource kind) {
    Close();
    if (!source.empty()) query_ = source;
    const std::size_t start = query_.find_first_not_of(' ');
    // Leading spaces are dropped, so "  SELECT 1" becomes "SELECT 1". A text of spaces only
    // becomes empty.
    query_.erase(0, start == std::string::npos ? query_.size() : start);

    switch (kind) {
        case RecordsetSource::Query:
            return Run(query_);
        case RecordsetSource::Table:
            return RunOnTable(query_, "*");
        case RecordsetSource::StoredProc: {
            std::string sql;
            DatabaseError error;
            // The stored query's name is looked up and its SQL is run without parameters.
            if (!FindStoredQuery(database_ ? database_->Handle() : nullptr, query_, sql, error)) return Fail(error);
            return Run(sql);
        }
    }
    // Reached only for a value outside the enum's three kinds.
    return Fail(DatabaseError::Raised(SQLITE_MISUSE, "unknown kind of source"));
}

bool CADORecordset::OpenColumns(std::string_view table, std::initializer_list<std::string_view> columns) {
    Close();
    // Each column qualified by its table: SQLite would read an unqualified
    // name in double quotes that names no column as a text.
    std::string list;
    for (std::string_view column : columns)
        list += (list.empty() ? "" : ", ") + QuotedIdentifier(table) + '.' + QuotedIdentifier(column);
    // query_ is set before running, so an error text names the SQL that failed.
    query_ = "SELECT " + list + " FROM " + QuotedIdentifier(table);
    return RunOnTable(std::string(table), list);
}

bool CADORecordset::RunOnTable(const std::string& table, const std::string& columns) {
    // A view of that name is no table: it could run any query.
    bool isTable = false;
    DatabaseError error;
    if (!FindTable(database_ ? database_->Handle() : nullptr, table, isTable, error)) return Fail(error);
    if (!isTable) return Fail(DatabaseError::Raised(SQLITE_ERROR, "no such table: " + table));
    return Run("SELECT " + columns + " FROM " + QuotedIdentifier(table));
}

bool CADORecordset::Run(const std::string& sql) {
    StatementResult result;
    DatabaseError error;
    if (!RunStatement(database_ ? database_->Handle() : nullptr, sql, {}, result, error, rowLimit_))
        return Fail(error);
    // Rows are taken only after success; an earlier Close left the set closed, so a failure keeps
    // it closed and empty.
    rows_ = std::move(result.rows);
    current_ = 0;
    open_ = true;
    return true;
}

bool CADORecordset::Execute(CADOCommand* command) {
    Close();
    if (!command) return Fail(DatabaseError::Raised(SQLITE_MISUSE, "no command given"));
    query_ = command->GetText();
    StatementResult result;
    DatabaseError error;
    // The command runs under this record set's row limit, so the bound holds for commands too.
    if (!command->Run(result, error, rowLimit_)) return Fail(error);
    rows_ = std::move(result.rows);
    current_ = 0;
    open_ = true;
    return true;
}

bool CADORecordset::IsOpen() const { return open_ && database_ && database_->IsOpen(); }

void CADORecordset::Close() {
    rows_ = {};
    current_ = 0;
    open_ = false;
}

const FieldValue* CADORecordset::Field(std::string_view field) {
    if (IsEof()) {
        Fail(DatabaseError::Raised(SQLITE_MISUSE, "no current record to read " + std::string(field) + " from"));
        return nullptr;
    }
    const int column = rows_.ColumnIndex(std::string(field));
    if (column < 0) {
        Fail(DatabaseError::Raised(SQLITE_ERROR, "no such column: " + std::string(field)));
        return nullptr;
    }
    // The column index is known non-negative here, and IsEof guaranteed current_ is in range. The
    // pointer stays valid until rows_ is replaced.
    return &rows_.rows[current_][static_cast<std::size_t>(column)];
}

template <class T>
bool CADORecordset::ReadField(std::string_view field, std::optional<T> (*convert)(const FieldValue&),
                              const char* refusal, T& value) {
    const FieldValue* read = Field(field);
    if (!read) return false;
    std::optional<T> converted = convert(*read);
    // The refusal follows the field's name, e.g. "X does not hold a number".
    if (!converted) return Fail(DatabaseError::Raised(SQLITE_MISMATCH, std::string(field) + refusal));
    value = std::move(*converted);
    return true;
}

bool CADORecordset::GetFieldValue(std::string_view field, double& value) {
    return ReadField(field, AsDouble, " does not hold a number", value);
}

bool CADORecordset::GetFieldValue(std::string_view field, int& value) {
    return ReadField(field, AsInt, " does not hold an integer that fits an int", value);
}

bool CADORecordset::GetFieldValue(std::string_view field, std::string& value) {
    return ReadField(field, AsText, " holds a blob, not a text", value);
}

bool CADORecordset::FillComboBox(IComboItems& box, std::string_view textField, const char* dataField,
                                 IPrompt& prompt) {
    box.ResetContent();
    // A closed or empty record set leaves the box empty and counts as success.
    if (GetRecordCount() == 0) return true;
    for (MoveFirst(); !IsEof(); MoveNext()) {
        std::string text;
        if (!GetFieldValue(textField, text)) {
            prompt.MessageBox("Ne mogu naci traznu kolunu u podacima", "Greska", PromptIcon::Error, PromptButtons::Ok);
            return false;
        }
        const int index = box.AddString(text);
        // Without a data field only the texts are added.
        if (!dataField) continue;
        int data = 0;
        if (!GetFieldValue(dataField, data)) {
            prompt.MessageBox("Ne mogu naci traznu kolunu u data podacima", "Greska", PromptIcon::Error,
                              PromptButtons::Ok);
            return false;
        }
        // The index returned by AddString pairs the data with the item just added.
        box.SetItemData(index, data);
    }
    return true;
}

bool CADORecordset::Fail(const DatabaseError& error) {
    lastErrorCode_ = error.code;
    lastError_ = "Query = " + query_ + "\n" + ErrorText("CADORecordset", error);
    // Copied into the database so that a failure report made from the database shows it.
    if (database_) database_->NoteFailure(error, lastError_);
    return false;
}
