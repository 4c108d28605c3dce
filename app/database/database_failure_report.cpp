/*
 * Builds one message-window entry from a failed step's message and the database's last failure,
 * then sends it at the Failure level.
 */
#include "database_failure_report.h"

#include <string>

#include "ado_database.h"
#include "message_sink.h"

void ReportDatabaseFailure(const CADODataBase& database, IMessageSink* sink, std::string_view message) {
    if (!sink) return;
    std::string text(message);
    // A busy failure is checked first, so a held lock gets its own advice instead of the bare
    // reason.
    if (database.LastFailureWasBusy())
        text += " The results database is busy (" + database.LastFailureReason() +
                "): another program holds its lock. Try again once it is done.";
    else if (!database.LastFailureReason().empty())
        text += " (" + database.LastFailureReason() + ")";
    // The full error text goes below the first line.
    if (!database.LastFailure().empty()) text += "\n" + database.LastFailure();
    sink->AddMessage(IMessageSink::Failure, text.c_str());
}
