#pragma once

#include <string_view>

class CADODataBase;
class IMessageSink;

// After a failed database step: `message` (the text of the step's message
// box) and the database's own reason (locked, disk full, malformed, not a
// database, a bound passed) on the first line, which is what the message
// window shows of a message, and the whole error text with the statement
// that failed below it, into the message window at level 3. A database that
// stayed locked past the wait is said to be busy. The sink may be null.
void ReportDatabaseFailure(const CADODataBase& database, IMessageSink* sink, std::string_view message);
