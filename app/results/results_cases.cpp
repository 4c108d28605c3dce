#include "results_cases.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "ado_command.h"
#include "ado_database.h"
#include "ado_parameter.h"
#include "ado_recordset.h"
#include "c_locale_format.h"
#include "database_transaction.h"
#include "record_cursor.h"

namespace {

const char* NameOrEmpty(const char* name) { return name ? name : ""; }

// Runs a statement whose one text value is bound to ?1, so that a quote in
// a name or a description is stored as typed.
bool RunWithText(CADODataBase& database, const std::string& sql, std::string_view text) {
    // Size 0: the parameter takes the whole text, however long.
    CADOParameter parameter(ParameterType::Text, 0, ParameterDirection::Input, "");
    CADOCommand command(&database, sql, CommandType::Text);
    CADORecordset rows(&database);
    return parameter.SetValue(text) && command.AddParameter(&parameter) && rows.Execute(&command);
}

// The MAXID a max(ID) query answers (a null, or no row, reads as 0);
// nothing when the query fails.
std::optional<int> LargestId(CADODataBase& database, const std::string& maxQuery) {
    CADORecordset rows(&database);
    if (!rows.Open(maxQuery)) return std::nullopt;
    int max = 0;
    if (rows.GetRecordCount() > 0) {
        rows.MoveFirst();
        if (!rows.GetFieldValue("MAXID", max)) return std::nullopt;
    }
    return max;
}

// System and case numbers are never given twice, not even after the rows
// that held them were deleted: another copy of the program may still show
// a deleted case, and must not find a newer case under its number. The
// largest number given so far is kept per table (per system for the
// cases), in a table made when the file has none yet and started from the
// largest number in use, so that files made before it keep working.
constexpr const char* kCreateIdMarks =
    "CREATE TABLE IF NOT EXISTS IdMarks (TableName TEXT NOT NULL, SystemID INTEGER NOT NULL, "
    "LastID INTEGER NOT NULL, PRIMARY KEY (TableName, SystemID))";

// The next number of `table` (within the system for Solutions): one more
// than both its mark and the largest number `maxQuery` finds in use; the
// mark moves to it. Runs inside the save's transaction. Nothing when a
// query fails or the number cannot grow.
std::optional<int> NextId(CADODataBase& database, const char* table, int systemId, const std::string& maxQuery) {
    if (!database.Execute(kCreateIdMarks)) return std::nullopt;
    const std::optional<int> inUse = LargestId(database, maxQuery);
    const std::optional<int> marked = LargestId(
        database, FormatCLocale("SELECT max(LastID) AS MAXID FROM IdMarks WHERE TableName='%s' AND SystemID=%d",
                                table, systemId));
    if (!inUse || !marked) return std::nullopt;
    const int largest = std::max(*inUse, *marked);
    if (largest == INT_MAX) return std::nullopt;
    if (!database.Execute(FormatCLocale(
            "INSERT OR REPLACE INTO IdMarks (TableName, SystemID, LastID) VALUES('%s', %d, %d)", table, systemId,
            largest + 1)))
        return std::nullopt;
    return largest + 1;
}

// Walks one table of the model's cursor, one record per bus (never per bus
// group), each record cleared before the cursor fills it. Answers the name
// of the first record `write` could not store.
template <class Record, class Write>
std::optional<std::string> FirstUnwritten(IRecordCursor& cursor, int table, Write write) {
    cursor.SetTable(table, 0);
    cursor.MoveFirst();
    if (table == IRecordCursor::BusTable) cursor.SetGroupBuses(false);
    for (Record record; cursor.Next(record); record = Record{}) {
        if (!write(record)) return std::string(NameOrEmpty(record.name));
    }
    return std::nullopt;
}

// A system's first save: its Systems row, then the names of its buses and
// branches. Answers the failure's message, or the new system's ID.
std::optional<std::string> AddSystem(CADODataBase& database, std::string_view systemName, IRecordCursor& cursor,
                                     int& systemId) {
    const std::optional<int> next = NextId(database, "Systems", 0, "SELECT max(ID) AS MAXID FROM Systems");
    if (!next) return "Cannot obtain system number!";
    systemId = *next;
    if (!RunWithText(database, FormatCLocale("INSERT INTO Systems (ID, Name) VALUES (%d, ?1)", systemId), systemName))
        return "Cannot add new system!";

    const auto addBus = [&](const BusRecord& bus) {
        return RunWithText(database,
                           FormatCLocale("INSERT INTO Buses (SystemID, ID, Name) VALUES(%d, %d, ?1)", systemId,
                                         bus.number),
                           NameOrEmpty(bus.name));
    };
    if (auto bus = FirstUnwritten<BusRecord>(cursor, IRecordCursor::BusTable, addBus)) return "Cannot add bus " + *bus;

    const auto addBranch = [&](const BranchRecord& branch) {
        return RunWithText(database,
                           FormatCLocale("INSERT INTO Branches (SystemID, ID, Name) VALUES(%d, %d, ?1)", systemId,
                                         branch.key),
                           NameOrEmpty(branch.name));
    };
    if (auto branch = FirstUnwritten<BranchRecord>(cursor, IRecordCursor::BranchTable, addBranch))
        return "Cannot add branch " + *branch;
    return std::nullopt;
}

// A result value as the results database keeps it: rounded to six
// decimals, as the fixed-point text the values were first stored as reads.
double SixDecimals(double value) {
    const std::string text = FormatCLocale("%f", value);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

struct NamedValue {
    const char* column;
    double value;
};

// The result columns of a bus and of a branch record, in the order of the
// inserts below.
std::vector<NamedValue> BusValues(const BusRecord& bus) {
    const double vpu = bus.voltageCopy;  // the last solved voltage the bus holds, p.u.
    return {{"V", vpu * bus.baseKv}, {"Vpu", vpu},           {"Vbase", bus.baseKv},  {"Angle", bus.angle},
            {"Pgen", bus.generationP}, {"Qgen", bus.generationQ}, {"Pload", bus.loadP},   {"Qload", bus.loadQ},
            {"Pshunt", bus.shuntPProduct}, {"Qshunt", bus.shuntQ}};
}

std::vector<NamedValue> BranchValues(const BranchRecord& branch) {
    return {{"Ifrom", branch.currentFrom}, {"Ito", branch.currentTo}, {"Pfrom", branch.pFrom},
            {"Qfrom", branch.qFrom},       {"Pto", branch.pTo},       {"Qto", branch.qTo}};
}

// "Angle is nan" for the first value that is not a finite number.
std::optional<std::string> FirstNonFinite(const std::vector<NamedValue>& values) {
    for (const NamedValue& named : values) {
        if (std::isfinite(named.value)) continue;
        const char* text = std::isnan(named.value) ? "nan" : named.value > 0 ? "inf" : "-inf";
        return std::string(named.column) + " is " + text;
    }
    return std::nullopt;
}

// The message refusing the first record with a value that is not a finite
// number (a database column takes none), naming it and the value.
std::optional<std::string> FirstUnstorable(IRecordCursor& cursor) {
    std::string value;
    const auto finite = [&value](const std::vector<NamedValue>& values) {
        std::optional<std::string> bad = FirstNonFinite(values);
        if (bad) value = *bad;
        return !bad;
    };
    if (auto bus = FirstUnwritten<BusRecord>(cursor, IRecordCursor::BusTable,
                                             [&](const BusRecord& record) { return finite(BusValues(record)); }))
        return "Cannot add bus " + *bus + " into PFBuses: " + value + "!";
    if (auto branch = FirstUnwritten<BranchRecord>(
            cursor, IRecordCursor::BranchTable, [&](const BranchRecord& record) { return finite(BranchValues(record)); }))
        return "Cannot add branch " + *branch + " into PFBranches: " + value + "!";
    return std::nullopt;
}

// The parameters of a result row: keys and codes as integers, the values
// rounded to six decimals.
std::vector<FieldValue> ResultRow(std::initializer_list<int> keys, const std::vector<NamedValue>& values,
                                  std::initializer_list<int> codes) {
    std::vector<FieldValue> row;
    for (int key : keys) row.emplace_back(std::int64_t{key});
    for (const NamedValue& named : values) row.emplace_back(SixDecimals(named.value));
    for (int code : codes) row.emplace_back(std::int64_t{code});
    return row;
}

bool AddBusResult(CADODataBase& database, int systemId, int caseId, const BusRecord& bus) {
    return database.Execute(
        "INSERT INTO PFBuses (SystemID, Solution, ID, V, Vpu, Vbase, Angle, Pgen, Qgen, Pload, Qload, Pshunt, "
        "Qshunt, Type) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
        ResultRow({systemId, caseId, bus.number}, BusValues(bus), {bus.kind}));
}

bool AddBranchResult(CADODataBase& database, int systemId, int caseId, const BranchRecord& branch) {
    return database.Execute(
        "INSERT INTO PFBranches (SystemID, Solution, ID, Type, Ifrom, Ito, Pfrom, Qfrom, Pto, Qto, BusFromID, "
        "BusToID) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
        ResultRow({systemId, caseId, branch.key, branch.kind}, BranchValues(branch), {branch.fromBus, branch.toBus}));
}

// Runs every statement in one transaction; false, with nothing changed,
// when one fails.
bool RunAllOrNothing(CADODataBase& database, std::initializer_list<std::string> statements) {
    DatabaseTransaction transaction(database);
    if (!transaction.IsOpen()) return false;
    for (const std::string& sql : statements) {
        if (!database.Execute(sql)) return false;
    }
    return transaction.Commit();
}

}  // namespace

SystemLookup FindSystem(CADODataBase& database, std::string_view systemName, int& id) {
    id = 0;
    CADOParameter parameter(ParameterType::Text, 0, ParameterDirection::Input, "");
    CADOCommand command(&database, "getSystem", CommandType::StoredProc);
    CADORecordset rows(&database);
    if (!parameter.SetValue(systemName) || !command.AddParameter(&parameter) || !rows.Execute(&command))
        return SystemLookup::Failed;
    if (rows.GetRecordCount() == 0) return SystemLookup::Missing;
    rows.MoveFirst();
    return rows.GetFieldValue("ID", id) ? SystemLookup::Found : SystemLookup::Failed;
}

std::optional<std::string> SaveResultCase(CADODataBase& database, std::string_view systemName,
                                          std::string_view description, IRecordCursor& cursor) {
    if (auto unstorable = FirstUnstorable(cursor)) return unstorable;
    // The lookup is the save's first step and runs inside its transaction,
    // so that no other writer adds the same system meanwhile; a transaction
    // that cannot begin fails it.
    DatabaseTransaction transaction(database);
    int systemId = 0;
    const SystemLookup lookup =
        transaction.IsOpen() ? FindSystem(database, systemName, systemId) : SystemLookup::Failed;
    // A lookup that cannot run must not make a second system of that name.
    if (lookup == SystemLookup::Failed) return "Cannot execute getSystem!";

    int caseId = 1;
    if (lookup == SystemLookup::Missing) {
        if (auto failure = AddSystem(database, systemName, cursor, systemId)) return failure;
    } else {
        const std::optional<int> next =
            NextId(database, "Solutions", systemId,
                   FormatCLocale("SELECT max(ID) as MAXID FROM Solutions WHERE SystemID=%d", systemId));
        if (!next) return "Cannot obtain solution ID!";
        caseId = *next;
    }

    if (!RunWithText(database,
                     FormatCLocale("INSERT INTO Solutions (SystemID, ID, Description) VALUES(%d, %d, ?1)", systemId,
                                   caseId),
                     description))
        return "Cannot add this solution description: " + std::string(description);
    const auto addBus = [&](const BusRecord& bus) { return AddBusResult(database, systemId, caseId, bus); };
    if (auto bus = FirstUnwritten<BusRecord>(cursor, IRecordCursor::BusTable, addBus))
        return "Cannot add bus " + *bus + " into PFBuses!";
    const auto addBranch = [&](const BranchRecord& branch) {
        return AddBranchResult(database, systemId, caseId, branch);
    };
    if (auto branch = FirstUnwritten<BranchRecord>(cursor, IRecordCursor::BranchTable, addBranch))
        return "Cannot add branch " + *branch + " into PFBranches!";
    if (!transaction.Commit()) return "Cannot save results!";
    return std::nullopt;
}

bool DeleteSystemResults(CADODataBase& database, int systemId) {
    return RunAllOrNothing(database, {FormatCLocale("DELETE FROM PFBranches WHERE SystemID=%d", systemId),
                                      FormatCLocale("DELETE FROM PFBuses WHERE SystemID=%d", systemId),
                                      FormatCLocale("DELETE FROM Buses WHERE SystemID=%d", systemId),
                                      FormatCLocale("DELETE From Branches WHERE SystemID=%d", systemId),
                                      FormatCLocale("DELETE From Solutions WHERE SystemID=%d", systemId),
                                      FormatCLocale("DELETE From Systems WHERE ID=%d", systemId)});
}

std::optional<bool> IsStoredCase(CADODataBase& database, int systemId, int caseId, std::string_view description) {
    CADORecordset rows(&database);
    if (!rows.Open(FormatCLocale("SELECT Description FROM Solutions WHERE SystemID=%d AND ID=%d", systemId, caseId)))
        return std::nullopt;
    if (rows.GetRecordCount() == 0) return false;
    rows.MoveFirst();
    std::string stored;
    if (!rows.GetFieldValue("Description", stored)) return std::nullopt;
    return stored == description;
}

CaseDeletion DeleteResultCase(CADODataBase& database, int systemId, int caseId, std::string_view description) {
    // The check and the delete share one transaction: no other writer comes
    // between them.
    DatabaseTransaction transaction(database);
    if (!transaction.IsOpen()) return CaseDeletion::Failed;
    const std::optional<bool> stored = IsStoredCase(database, systemId, caseId, description);
    if (!stored) return CaseDeletion::Failed;
    if (!*stored) return CaseDeletion::Gone;
    for (const std::string& sql :
         {FormatCLocale("DELETE From PFBranches WHERE SystemID=%d and Solution=%d", systemId, caseId),
          FormatCLocale("DELETE From PFBuses WHERE SystemID=%d and Solution=%d", systemId, caseId),
          FormatCLocale("DELETE From Solutions WHERE SystemID=%d and ID=%d", systemId, caseId)}) {
        if (!database.Execute(sql)) return CaseDeletion::Failed;
    }
    return transaction.Commit() ? CaseDeletion::Deleted : CaseDeletion::Failed;
}
