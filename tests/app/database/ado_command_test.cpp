/*
 * Tests commands with bound parameters against a fresh results database. Each test sets text or
 * integer parameters, attaches them to a command that names either SQL text or a stored query, and
 * runs the command through a recordset before reading fields back. The fixture's two helpers
 * insert and look up systems in that same way. The cases cover names with quote and comment
 * characters surviving the round trip, and text parameters cut to a size that may be set by their
 * first value. They also cover result queries run again after a parameter changes, failure when a
 * null parameter is added, and refusal of stored query text that writes or reaches outside this
 * database.
 */
#include "ado_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ado_parameter.h"
#include "ado_recordset.h"
#include "fresh_results_database.h"

namespace {

class CADOCommandOnResults : public FreshResultsDatabase {
protected:
    // The system ID the stored query getSystem finds for a name; 0 when none.
    int FindSystem(const std::string& name) {
        // The size of 50 cuts any longer name to its first 50 characters before getSystem sees it.
        // That is why a name over 50 characters is not found again.
        CADOParameter parameter(ParameterType::Text, 50, ParameterDirection::Input, "");
        EXPECT_TRUE(parameter.SetValue(name));
        CADOCommand command(&database_, "getSystem", CommandType::StoredProc);
        EXPECT_TRUE(command.AddParameter(&parameter));
        CADORecordset rows(&database_);
        // If the stored query fails, the recordset's last error is printed with the failed
        // expectation.
        EXPECT_TRUE(rows.Execute(&command)) << rows.GetLastError();
        int id = 0;
        // With no matching row, id stays 0, and callers read that as not found.
        if (rows.GetRecordCount() > 0) {
            EXPECT_TRUE(rows.GetFieldValue("ID", id));
        }
        return id;
    }

    // Inserts a system through bound parameters, as a save does.
    void AddSystem(int id, const std::string& name) {
        // Size 0 lets each text parameter take its size from the first value set, so this fresh
        // pair stores every name whole, whatever its length.
        CADOParameter idParameter(ParameterType::Integer, 0, ParameterDirection::Input, "ID");
        CADOParameter nameParameter(ParameterType::Text, 0, ParameterDirection::Input, "Name");
        ASSERT_TRUE(idParameter.SetValue(id));
        ASSERT_TRUE(nameParameter.SetValue(name));
        // The positional placeholders bind in the order AddParameter is called: ID first, then
        // Name.
        CADOCommand insert(&database_, "INSERT INTO Systems (ID, Name) VALUES (?, ?)", CommandType::Text);
        ASSERT_TRUE(insert.AddParameter(&idParameter) && insert.AddParameter(&nameParameter));
        CADORecordset rows(&database_);
        ASSERT_TRUE(rows.Execute(&insert)) << rows.GetLastError();
        // Exactly one affected row shows that the insert went in.
        EXPECT_EQ(insert.GetRecordsAffected(), 1);
    }
};

TEST_F(CADOCommandOnResults, NamesAndIdsRoundTripThroughParameters) {
    // This name is 60 characters long, 10 more than the lookup parameter's size of 50.
    const std::string longName(60, 'x');
    struct Case {
        int id;
        std::string name;
        int found;  // what getSystem answers for the name
    };
    // A single quote, a double quote and "--" in a name come back unchanged only if values are
    // bound rather than pasted into the SQL. IDs 40000 and 70000 lie above 32767 and 65535.
    const Case cases[] = {
        {1, "O'Brien.pf", 1},
        {40000, "Quote \" and -- comment.pf", 40000},
        {70000, "Network.pf", 70000},
        // Looked up by its first 50 characters only, so never found again.
        {3, longName, 0},
    };
    // All four rows are inserted before any lookup, so each lookup runs with every row present.
    for (const Case& c : cases) AddSystem(c.id, c.name);
    for (const Case& c : cases) EXPECT_EQ(FindSystem(c.name), c.found) << c.name;

    CADORecordset rows(&database_);
    // The insert's unsized parameter kept the long name whole; only the lookup's size of 50 cut
    // it.
    ASSERT_TRUE(rows.Open("SELECT Name FROM Systems WHERE ID = 3"));
    std::string stored;
    ASSERT_TRUE(rows.GetFieldValue("Name", stored));
    EXPECT_EQ(stored, longName);  // stored whole
}

TEST_F(CADOCommandOnResults, TextParameterKeepsItsSize) {
    // A 70-character value in a size-50 parameter is held as its first 50 characters.
    CADOParameter sized(ParameterType::Text, 50, ParameterDirection::Input, "");
    ASSERT_TRUE(sized.SetValue(std::string(70, 'a')));
    EXPECT_EQ(sized.Value(), FieldValue(std::string(50, 'a')));

    // "four" fixes the size at 4, so the later "longer" is held as "long".
    CADOParameter unsized(ParameterType::Text, 0, ParameterDirection::Input, "");
    ASSERT_TRUE(unsized.SetValue("four"));
    EXPECT_EQ(unsized.GetSize(), 4);
    ASSERT_TRUE(unsized.SetValue("longer"));  // the first value set the size
    EXPECT_EQ(unsized.Value(), FieldValue(std::string("long")));
    // An empty string is held as no value (std::monostate), not as empty text.
    ASSERT_TRUE(unsized.SetValue(""));
    EXPECT_EQ(unsized.Value(), FieldValue(std::monostate{}));

    // An integer is refused by a text parameter, and the error starts with code 14. rfind(..., 0)
    // == 0 tests for that prefix.
    EXPECT_FALSE(unsized.SetValue(7));
    EXPECT_EQ(unsized.GetLastError().rfind("CADOParameter Error\n\tCode = 00000014\n\tCode meaning = datatype mismatch\n", 0),
              0u)
        << unsized.GetLastError();
}

TEST_F(CADOCommandOnResults, ResultQueriesAnswerOneSystemAndCaseInKeyOrder) {
    // Bus 2 is inserted before bus 1, to check that rows come back by ID. System 2's bus must be
    // left out of system 1's answer.
    Exec("INSERT INTO Buses (SystemID, ID, Name) VALUES (1, 2, 'North'), (1, 1, 'South'), (2, 1, 'Elsewhere')");
    // Bus 7 has results but no row in Buses, and bus 1 also has a solution 2 row. System 1,
    // solution 1 should therefore answer buses 1, 2 and 7.
    Exec("INSERT INTO PFBuses (SystemID, Solution, ID, V, Vpu, Vbase, Angle, Pgen, Qgen, Pload, Qload, Pshunt, Qshunt, Type) "
         "VALUES (1, 1, 2, 231.0, 1.05, 220.0, -3.5, 0, 0, 80, 20, 0, 0, 1), "
         "(1, 1, 1, 220.0, 1.0, 220.0, 0, 100, 30, 0, 0, 0, 0, 3), "
         "(1, 2, 1, 218.0, 0.99, 220.0, 0, 90, 25, 0, 0, 0, 0, 3), "
         "(1, 1, 7, 110.0, 1.0, 110.0, 0, 0, 0, 0, 0, 0, 0, 1)");
    // Branch 512 runs from bus 1 to bus 2, so its ends should be named South and North.
    Exec("INSERT INTO PFBranches (SystemID, Solution, ID, Type, Ifrom, Ito, Pfrom, Qfrom, Pto, Qto, BusFromID, BusToID) "
         "VALUES (1, 1, 512, 0, 100, 99, 80, 10, -79, -9, 1, 2)");

    // Both commands are given the addresses of these same two parameters. A later SetValue is
    // bound by the next Execute without adding the parameter again.
    CADOParameter system(ParameterType::Integer, 4, ParameterDirection::Input, "");
    CADOParameter solution(ParameterType::Integer, 4, ParameterDirection::Input, "");
    ASSERT_TRUE(system.SetValue(1) && solution.SetValue(1));
    CADOCommand buses(&database_, "getBusResults", CommandType::StoredProc);
    ASSERT_TRUE(buses.AddParameter(&system) && buses.AddParameter(&solution));
    CADORecordset rows(&database_);
    ASSERT_TRUE(rows.Execute(&buses)) << rows.GetLastError();
    // GetQuery answers the stored query's name, not its SQL.
    EXPECT_EQ(rows.GetQuery(), "getBusResults");
    ASSERT_EQ(rows.GetRecordCount(), 3);
    struct Bus {
        int id;
        std::string name;
        double v, pload;
    };
    // The expected order 1, 2, 7 is the key order, not the insert order. Bus 7, which has no Buses
    // row, reads an empty name.
    const Bus expected[] = {{1, "South", 220.0, 0}, {2, "North", 231.0, 80}, {7, "", 110.0, 0}};
    rows.MoveFirst();
    for (const Bus& bus : expected) {
        int id = 0;
        std::string name;
        double v = 0, pload = 0;
        ASSERT_TRUE(rows.GetFieldValue("ID", id) && rows.GetFieldValue("Name", name) && rows.GetFieldValue("V", v) &&
                    rows.GetFieldValue("Pload", pload));
        EXPECT_EQ(id, bus.id);
        EXPECT_EQ(name, bus.name);  // a bus added after the first save has no name
        EXPECT_EQ(v, bus.v);
        EXPECT_EQ(pload, bus.pload);
        // Every other result column must be present and readable as a double.
        for (const char* column : {"Pgen", "Qgen", "Qload", "Pshunt", "Qshunt", "Vpu", "Vbase", "Angle"}) {
            double value = 0;
            EXPECT_TRUE(rows.GetFieldValue(column, value)) << column;
        }
        rows.MoveNext();
    }

    // The same command again with the next case's number.
    ASSERT_TRUE(solution.SetValue(2));
    // Run again with solution 2, the same command finds only bus 1's row.
    ASSERT_TRUE(rows.Execute(&buses));
    EXPECT_EQ(rows.GetRecordCount(), 1);

    // Solution is set back to 1 because the branch command binds the same parameter object.
    ASSERT_TRUE(solution.SetValue(1));
    CADOCommand branches(&database_, "getBranchResults", CommandType::StoredProc);
    ASSERT_TRUE(branches.AddParameter(&system) && branches.AddParameter(&solution));
    ASSERT_TRUE(rows.Execute(&branches)) << rows.GetLastError();
    ASSERT_EQ(rows.GetRecordCount(), 1);
    std::string from, to;
    int fromId = 0, toId = 0;
    ASSERT_TRUE(rows.GetFieldValue("BusFrom", from) && rows.GetFieldValue("BusTo", to) &&
                rows.GetFieldValue("BusFromID", fromId) && rows.GetFieldValue("BusToID", toId));
    EXPECT_EQ(from, "South");
    EXPECT_EQ(to, "North");
    EXPECT_EQ(fromId, 1);
    EXPECT_EQ(toId, 2);
    for (const char* column : {"Ifrom", "Ito", "Pfrom", "Qfrom", "Pto", "Qto"}) {
        double value = 0;
        EXPECT_TRUE(rows.GetFieldValue(column, value)) << column;
    }
}

TEST_F(CADOCommandOnResults, WrongParameterCountOrMissingParameterFails) {
    CADOCommand command(&database_, "getBusResults", CommandType::StoredProc);
    CADOParameter system(ParameterType::Integer, 4, ParameterDirection::Input, "");
    ASSERT_TRUE(system.SetValue(1));
    ASSERT_TRUE(command.AddParameter(&system));
    EXPECT_FALSE(command.AddParameter(nullptr));
    // Adding a null parameter fails with code 15 and leaves the one valid parameter in place.
    EXPECT_EQ(command.GetLastError().rfind("CADOCommand Error\n\tCode = 00000015\n", 0), 0u) << command.GetLastError();

    CADORecordset rows(&database_);
    // getBusResults takes two parameters and this command holds one, so Execute fails with code
    // 19. The error is prefixed by the query name, and the recordset is left closed.
    EXPECT_FALSE(rows.Execute(&command));
    EXPECT_EQ(rows.GetLastError().rfind("Query = getBusResults\nCADORecordset Error\n\tCode = 00000019\n", 0), 0u)
        << rows.GetLastError();
    EXPECT_FALSE(rows.IsOpen());
}

// A database from elsewhere may store any text as a query; only a single
// statement that reads this database runs.
TEST_F(CADOCommandOnResults, AStoredQueryThatWritesOrReachesOutsideIsRefused) {
    AddSystem(1, "Network.pf");
    const std::filesystem::path outside = folder_ / "outside.db";
    // The outside path is wrapped in single quotes to form an SQL string literal.
    const std::string quotedOutside = std::string(1, '\'').append(outside.string()).append(1, '\'');
    const std::string texts[] = {
        "VACUUM INTO " + quotedOutside,
        "ATTACH " + quotedOutside + " AS other",
        "DELETE FROM Systems WHERE Name = ?1",
        "SELECT ID FROM Systems WHERE Name = ?1; DROP TABLE Systems",
        "PRAGMA writable_schema = ON",
        "SELECT load_extension(?1)",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string quoted;
        // Each single quote is doubled so the text fits inside the UPDATE's string literal.
        for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        Exec("UPDATE StoredQueries SET Sql = '" + quoted + "' WHERE Name = 'getSystem'");

        CADOParameter parameter(ParameterType::Text, 50, ParameterDirection::Input, "");
        ASSERT_TRUE(parameter.SetValue("Network.pf"));
        CADOCommand command(&database_, "getSystem", CommandType::StoredProc);
        ASSERT_TRUE(command.AddParameter(&parameter));
        CADORecordset rows(&database_);
        EXPECT_FALSE(rows.Execute(&command));
        EXPECT_NE(rows.GetLastError().find("refused stored query: getSystem"), std::string::npos)
            << rows.GetLastError();
        // Opening the stored query by name without a command is refused the same way.
        EXPECT_FALSE(rows.Open("getSystem", RecordsetSource::StoredProc));
        EXPECT_NE(rows.GetLastError().find("refused stored query: getSystem"), std::string::npos);
        // Neither VACUUM INTO nor ATTACH may have created the outside file.
        EXPECT_FALSE(std::filesystem::exists(outside));
    }
    // The connection keeps working without the stored queries' guard.
    Exec("UPDATE StoredQueries SET Sql = 'SELECT ID FROM Systems WHERE Name = ?1' WHERE Name = 'getSystem'");
    // Once the plain SELECT is restored, the lookup finds system 1 again.
    EXPECT_EQ(FindSystem("Network.pf"), 1);
    Exec("PRAGMA user_version = 3");
}

}  // namespace
