/*
 * Holds a statement's text or a stored query's name, with borrowed parameters. Run resolves the
 * name to SQL, takes each parameter's current value in order and runs the statement under the
 * caller's row bound, keeping the rows changed.
 */
#include "ado_command.h"

#include <sqlite3.h>

#include "ado_database.h"
#include "sql_statement.h"

CADOCommand::CADOCommand(CADODataBase* database, std::string_view text, CommandType type)
    : database_(database), text_(text), type_(type) {}

bool CADOCommand::AddParameter(CADOParameter* parameter) {
    if (parameter) {
        parameters_.push_back(parameter);
        return true;
    }
    // A null parameter leaves the list unchanged and keeps SQLITE_MISUSE as the last error.
    lastErrorCode_ = SQLITE_MISUSE;
    lastError_ = ErrorText("CADOCommand", DatabaseError::Raised(SQLITE_MISUSE, "no parameter given"));
    return false;
}

bool CADOCommand::Run(StatementResult& result, DatabaseError& error, std::size_t mostRows) {
    // Reset first so that a failed run never reports an earlier run's count.
    recordsAffected_ = 0;
    sqlite3* connection = database_ ? database_->Handle() : nullptr;
    std::string sql = text_;
    // For a stored query, text_ is only the name; FindStoredQuery replaces sql with the query it
    // names.
    if (type_ == CommandType::StoredProc && !FindStoredQuery(connection, text_, sql, error)) return false;

    std::vector<FieldValue> values;
    values.reserve(parameters_.size());
    // Values are read at each run, so changing a parameter between runs changes what is bound.
    for (const CADOParameter* parameter : parameters_) values.push_back(parameter->Value());
    if (!RunStatement(connection, sql, values, result, error, mostRows)) return false;
    recordsAffected_ = result.changes;
    return true;
}
