// The bounds every statement on a results database runs within: the file
// may come from anywhere.

#include "sql_statement.h"

#include <gtest/gtest.h>

#include <string>

#include "ado_command.h"
#include "ado_parameter.h"
#include "ado_recordset.h"
#include "fresh_results_database.h"

namespace {

// Runs for ever without a bound, holding one row the whole time.
constexpr const char* kEndlessQuery =
    "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT max(x) AS ID FROM r";

class BoundedStatements : public FreshResultsDatabase {
protected:
    // The connection still answers a plain query.
    void ExpectUsable() {
        CADORecordset rows(&database_);
        ASSERT_TRUE(rows.Open("SELECT count(*) AS N FROM Systems")) << rows.GetLastError();
        EXPECT_EQ(rows.GetRecordCount(), 1);
    }
};

TEST_F(BoundedStatements, AQueryAnsweringMoreRowsThanTheBoundFailsKeepingNone) {
    Exec("CREATE TABLE Big (x INTEGER)");
    Exec("INSERT INTO Big WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 1000000) "
         "SELECT x FROM r");
    struct Case {
        std::size_t limit;
        const char* query;
        bool read;
        const char* description;
    };
    const Case cases[] = {
        {kMostRowsKept, "SELECT x FROM Big", false, "the statement answers more than 100000 rows"},
        {kMostRowsKept, "SELECT x FROM Big WHERE x <= 100000", true, nullptr},
        {10, "SELECT x FROM Big WHERE x <= 11", false, "the statement answers more than 10 rows"},
        {10, "SELECT x FROM Big WHERE x <= 10", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        CADORecordset rows(&database_);
        rows.SetRowLimit(c.limit);
        EXPECT_EQ(rows.Open(c.query), c.read) << rows.GetLastError();
        if (c.read) continue;
        EXPECT_EQ(rows.GetRecordCount(), 0);
        EXPECT_EQ(rows.GetLastError().rfind("Query = " + std::string(c.query) + "\n", 0), 0u);
        EXPECT_NE(rows.GetLastError().find("Description = " + std::string(c.description) + "\n"), std::string::npos)
            << rows.GetLastError();
    }
    ExpectUsable();
}

TEST_F(BoundedStatements, AnAnswerOfMoreBytesThanTheBoundFailsKeepingNone) {
    // Each row's value is made when read, 20 MB of it: three rows stay under
    // the bound, a fourth would pass it.
    Exec("CREATE TABLE Wide (x INTEGER, junk BLOB GENERATED ALWAYS AS (zeroblob(20000000)) VIRTUAL)");
    Exec("INSERT INTO Wide (x) VALUES (1), (2), (3), (4)");
    struct Case {
        const char* query;
        RecordsetSource kind;
        const char* description;
    };
    const Case cases[] = {
        {"Wide", RecordsetSource::Table, "the statement answers more than 67108864 bytes, at row 4, column junk"},
        {"SELECT x, junk FROM Wide WHERE x <= 3", RecordsetSource::Query, nullptr},
        {"SELECT CAST(junk AS TEXT) AS Name FROM Wide", RecordsetSource::Query,
         "the statement answers more than 67108864 bytes, at row 4, column Name"},
        // The values beside the ones asked for are never made.
        {"SELECT x FROM Wide", RecordsetSource::Query, nullptr},
        // Under the bound, but more than SQLite may take of the heap to make it.
        {"SELECT zeroblob(40000000) AS Big", RecordsetSource::Query, "out of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        CADORecordset rows(&database_);
        EXPECT_EQ(rows.Open(c.query, c.kind), c.description == nullptr) << rows.GetLastError();
        if (!c.description) continue;
        EXPECT_EQ(rows.GetRecordCount(), 0);
        EXPECT_NE(rows.GetLastError().find("Description = " + std::string(c.description) + "\n"), std::string::npos)
            << rows.GetLastError();
        EXPECT_EQ(database_.LastFailureReason(), c.description);
        ExpectUsable();
    }
}

TEST_F(BoundedStatements, AnEndlessQueryIsStoppedAndNamedAndTheDatabaseStaysOpen) {
    const std::string stopped = "Description = the statement ran past 50000000 steps and was stopped\n";
    CADORecordset rows(&database_);
    EXPECT_FALSE(rows.Open(kEndlessQuery));
    EXPECT_EQ(rows.GetLastError().rfind("Query = " + std::string(kEndlessQuery) + "\n", 0), 0u);
    EXPECT_NE(rows.GetLastError().find(stopped), std::string::npos) << rows.GetLastError();
    ExpectUsable();

    // The same as a stored query, which the dialogs call by name.
    Exec(std::string("UPDATE StoredQueries SET Sql = '") + kEndlessQuery +
         " WHERE ?1 IS NOT NULL' WHERE Name = 'getSystem'");
    CADOParameter name(ParameterType::Text, 0, ParameterDirection::Input, "");
    ASSERT_TRUE(name.SetValue("three_bus.pf"));
    CADOCommand command(&database_, "getSystem", CommandType::StoredProc);
    ASSERT_TRUE(command.AddParameter(&name));
    CADORecordset stored(&database_);
    EXPECT_FALSE(stored.Execute(&command));
    EXPECT_EQ(stored.GetLastError().rfind("Query = getSystem\n", 0), 0u) << stored.GetLastError();
    EXPECT_NE(stored.GetLastError().find(stopped), std::string::npos) << stored.GetLastError();
    EXPECT_TRUE(database_.IsOpen());
    ExpectUsable();

    // A write that runs away (here a trigger that never ends) is stopped too,
    // and leaves nothing.
    Exec(std::string("CREATE TRIGGER Endless AFTER INSERT ON Systems BEGIN ") + kEndlessQuery + "; END");
    EXPECT_FALSE(database_.Execute("INSERT INTO Systems (ID, Name) VALUES (7, 'x')"));
    EXPECT_NE(database_.GetLastError().find(stopped), std::string::npos) << database_.GetLastError();
    Exec("DROP TRIGGER Endless");
    CADORecordset left(&database_);
    ASSERT_TRUE(left.Open("SELECT count(*) AS N FROM Systems"));
    int count = -1;
    ASSERT_TRUE(left.GetFieldValue("N", count));
    EXPECT_EQ(count, 0);
}

}  // namespace
