/*
 * Tests OpenResultsDatabase on the results file. A missing file is created with its tables and
 * stored queries and reported by one Information message. An existing file is opened as it is,
 * with no message. A file that cannot be used gives one "Open Error" box and Failure messages,
 * whose first line carries SQLite's reason. Contents are checked both through CADODataBase and
 * CADORecordset and, separately, through the sqlite3 shell. The failing inputs are a non-database
 * file, files cut inside the header or inside the pages, a path in a missing folder, and a file
 * locked by another connection's exclusive transaction.
 */
#include "results_database_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ado_database.h"
#include "ado_recordset.h"
#include "recording_message_sink.h"
#include "recording_prompt.h"
#include "scratch_folder.h"

namespace {

// What the sqlite3 command-line shell prints for a query on a database file.
std::string ShellOutput(const std::filesystem::path& database, const std::string& sql) {
    // The command line is the shell program, then the database path in single quotes, then the SQL
    // in double quotes.
    const std::string command = std::string(SQLITE3_PROGRAM) + " '" + database.string() + "' \"" + sql + "\"";
    // pclose is the deleter, so the pipe is closed when this pointer goes out of scope. A failed
    // popen leaves it null, and the output stays empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    // A line longer than 255 characters is read in several pieces, all appended in order.
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return output;
}

TEST(ResultsDatabaseFile, MissingDatabaseIsCreatedAndSaidSo) {
    ScratchFolder folder("results_file_new");
    const auto path = folder / "Results.db";
    CADODataBase database;
    RecordingMessageSink sink;
    RecordingPrompt prompt;
    // Creating a missing file shows no box and sends one Information message that mentions
    // "created".
    ASSERT_TRUE(OpenResultsDatabase(database, path, &sink, prompt)) << database.GetLastError();
    EXPECT_TRUE(prompt.boxes.empty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].level, IMessageSink::Information);
    EXPECT_NE(sink.messages[0].text.find("created"), std::string::npos);
    // Counting the folder's entries shows that no journal or temporary file remains beside
    // Results.db.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / ""), {}), 1)
        << "nothing but Results.db is left behind";

    // The shell, reading the file independently, must list exactly the three stored queries,
    // sorted by name.
    EXPECT_EQ(ShellOutput(path, "SELECT Name FROM StoredQueries ORDER BY Name"),
              "getBranchResults\ngetBusResults\ngetSystem\n");
    // Each table must open and hold no rows.
    for (const char* table : {"Systems", "Solutions", "Buses", "Branches", "PFBuses", "PFBranches"}) {
        CADORecordset rows(&database);
        EXPECT_TRUE(rows.Open(table, RecordsetSource::Table)) << rows.GetLastError();
        EXPECT_EQ(rows.GetRecordCount(), 0) << table;
    }
}

TEST(ResultsDatabaseFile, ExistingFileIsOpenedAsItIs) {
    ScratchFolder folder("results_file_old");
    const auto path = folder / "Results.db";
    std::string error;
    ASSERT_TRUE(CreateResultsDatabase(path, error)) << error;
    // A second create on the same path fails rather than replacing the file.
    EXPECT_FALSE(CreateResultsDatabase(path, error));  // never over an existing file
    {
        // This connection lives only inside the block, so the row is written before the file is
        // opened again.
        CADODataBase database;
        ASSERT_TRUE(database.Open(path.string()));
        ASSERT_TRUE(database.Execute("INSERT INTO Systems (ID, Name) VALUES (1, 'kept')"));
    }
    CADODataBase database;
    RecordingMessageSink sink;
    RecordingPrompt prompt;
    ASSERT_TRUE(OpenResultsDatabase(database, path, &sink, prompt));
    EXPECT_TRUE(sink.messages.empty());
    // The row inserted before opening is still there: the file was not made again.
    EXPECT_EQ(ShellOutput(path, "SELECT Name FROM Systems"), "kept\n");
}

TEST(ResultsDatabaseFile, UnusableDatabaseIsReportedAndTheProgramGoesOn) {
    ScratchFolder folder("results_file_bad");
    const auto notADatabase = folder / "Results.db";
    // This text file has no SQLite header at all.
    std::ofstream(notADatabase) << "these bytes are no database; the header is wrong from the first byte on";
    // The parent folder does not exist, so the file can be neither made nor opened.
    const auto cannotBeMade = folder / "no such folder" / "Results.db";
    // A database cut short: within its header, and after some pages.
    std::string error;
    const auto whole = folder / "whole.db";
    ASSERT_TRUE(CreateResultsDatabase(whole, error)) << error;
    const auto cutInTheHeader = folder / "header.db";
    const auto cutInThePages = folder / "pages.db";
    std::filesystem::copy_file(whole, cutInTheHeader);
    // Cut to 10 bytes, the file ends inside SQLite's 100-byte header.
    std::filesystem::resize_file(cutInTheHeader, 10);
    std::filesystem::copy_file(whole, cutInThePages);
    // Cut to 30000 bytes, the header is whole but later pages are missing.
    std::filesystem::resize_file(cutInThePages, 30000);

    struct Case {
        std::filesystem::path path;
        int messages;
        std::string reason;  // SQLite's own
    };
    // A file that cannot be made says so, then that it cannot be opened.
    for (const Case& c : {Case{notADatabase, 1, "file is not a database"}, Case{cutInTheHeader, 1, "file is not a database"},
                          Case{cutInThePages, 1, "database disk image is malformed"},
                          Case{cannotBeMade, 2, "unable to open database file"}}) {
        SCOPED_TRACE(c.path);
        CADODataBase database;
        RecordingMessageSink sink;
        RecordingPrompt prompt;
        EXPECT_FALSE(OpenResultsDatabase(database, c.path, &sink, prompt));
        ASSERT_EQ(prompt.boxes.size(), 1u);
        EXPECT_EQ(prompt.boxes[0].text, "Cannot open Results database!");
        EXPECT_EQ(prompt.boxes[0].caption, "Open Error");
        // The missing folder gives two messages, first that the file cannot be created and then
        // that it cannot be opened. The others give one.
        ASSERT_EQ(static_cast<int>(sink.messages.size()), c.messages);
        for (const auto& message : sink.messages) EXPECT_EQ(message.level, IMessageSink::Failure) << message.text;
        // The reason on the line the message window shows, the whole error below.
        const std::string& text = sink.messages.back().text;
        // The window shows only the first line, so it carries the path and SQLite's reason in
        // parentheses.
        EXPECT_EQ(text.substr(0, text.find('\n')),
                  "Cannot open Results database \"" + c.path.string() + "\"! (" + c.reason + ")");
        // The full error, including the connection string, follows on later lines.
        EXPECT_NE(text.find("\nConnection String = " + c.path.string() + "\nCADODataBase Error"), std::string::npos)
            << text;
    }

    // No message window yet: still no crash.
    CADODataBase database;
    RecordingPrompt prompt;
    // A null sink still gives a false result.
    EXPECT_FALSE(OpenResultsDatabase(database, notADatabase, nullptr, prompt));
}

// Another program holds the database locked past the wait: the message
// says so, not that it is damaged, and the file is left as it was.
TEST(ResultsDatabaseFile, ADatabaseLockedByAnotherProgramIsSaidToBeLocked) {
    ScratchFolder folder("results_file_locked");
    const auto path = folder / "Results.db";
    std::string error;
    ASSERT_TRUE(CreateResultsDatabase(path, error)) << error;
    CADODataBase holder;
    ASSERT_TRUE(holder.Open(path.string()));
    // The exclusive transaction keeps the lock until the rollback.
    ASSERT_TRUE(holder.Execute("BEGIN EXCLUSIVE"));

    CADODataBase database;
    // A short timeout ends the wait for the lock quickly.
    database.SetConnectionTimeout(1);
    RecordingMessageSink sink;
    RecordingPrompt prompt;
    EXPECT_FALSE(OpenResultsDatabase(database, path, &sink, prompt));
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "Cannot open Results database: it is locked by another program!");
    EXPECT_EQ(prompt.boxes[0].caption, "Open Error");
    ASSERT_EQ(sink.messages.size(), 1u);
    const std::string& text = sink.messages[0].text;
    // SQLite's "database is locked" must appear on the first line, so the message reports a lock
    // rather than damage.
    EXPECT_NE(text.substr(0, text.find('\n')).find("database is locked"), std::string::npos) << text;

    ASSERT_TRUE(holder.Execute("ROLLBACK"));
    // Once the lock is released, the same database object and sink open the file after the earlier
    // failure.
    EXPECT_TRUE(OpenResultsDatabase(database, path, &sink, prompt));
}

}  // namespace
