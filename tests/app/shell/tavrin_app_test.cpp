/*
 * Exercises the program from start to exit through ShellTest, which builds a fresh CTavrinApp with
 * scripted prompts and a settings folder of its own on each Start. The start-up tests cover the
 * splash, the results database and its three colour maps, damaged and hostile files among them,
 * and a document named on the command line. CommandLine checks the parsing alone, PrintRequest the
 * print switches, and ApplicationCommands the File and App commands. A test that starts the
 * program more than once resets app and settles deletions between starts, and clears the prompt
 * record so that each start's messages are counted alone.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "command_line.h"

#include "ado_database.h"
#include "command_ids.h"
#include "decimal_comma_locale.h"
#include "dlg_messages.h"
#include "garbled_database.h"
#include "large_color_map_columns.h"
#include "message_list.h"
#include "message_sink.h"
#include "peak_memory.h"
#include "report_window_fixture.h"
#include "results_database_file.h"
#include "shell_fixture.h"
#include "splash_window.h"
#include "tavrin_doc.h"
#include "tavrin_view.h"

namespace {

using StartUp = ShellTest;

TEST_F(StartUp, APlainStartHasAMainFrameAndNoDocumentWindow) {
    // An empty argument list lacks "-nosplash", so the splash is asked for, unlike the fixture's
    // default.
    ASSERT_TRUE(Start({}));
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(Windows().empty());
    EXPECT_NE(app->Splash(), nullptr);  // asked for by default
    EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(StartUp, MakesTheMissingResultsDatabaseAndReadsItsColourMaps) {
    ASSERT_TRUE(Start());
    // The database path points into the empty test folder, so this file exists only because
    // start-up made it.
    EXPECT_TRUE(QFileInfo::exists(DatabasePath()));
    EXPECT_GT(app->NominalVoltageMap().GetCount(), 0);
    EXPECT_GT(app->BusVoltageMap().GetCount(), 0);
    EXPECT_GT(app->LoadingMap().GetCount(), 0);
    EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(StartUp, RunsOnWithoutColourMapsWhenTheDatabaseCannotBeOpened) {
    {
        std::ofstream out(DatabasePath().toStdString(), std::ios::binary);
        out << "not a database, and long enough to be read as a header of one: "
            << std::string(200, 'x');
    }
    // The bad file gives one prompt and empty maps, yet Start still returns true: the program runs
    // on.
    ASSERT_TRUE(Start());
    EXPECT_NE(app->MainFrame(), nullptr);
    EXPECT_EQ(app->NominalVoltageMap().GetCount(), 0);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Cannot open Results database!");
}

// The resident memory of the process, in kB.
long ResidentKb() {
    // Each line looks like "VmRSS:   5120 kB"; substr(6) drops the label, and stol skips the
    // spaces and stops at " kB", giving 5120. Without the file or the line the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

TEST_F(StartUp, ADatabaseWhoseColourMapIsARecursiveViewIsReportedAndNotUsed) {
    {
        std::string error;
        ASSERT_TRUE(CreateResultsDatabase(DatabasePath().toStdString(), error)) << error;
        CADODataBase hostile;
        ASSERT_TRUE(hostile.Open(DatabasePath().toStdString()));
        ASSERT_TRUE(hostile.Execute("DROP TABLE NomVoltageColorMap"));
        // The recursive part has no WHERE, so the view answers rows without end; read in full it
        // would exhaust memory.
        ASSERT_TRUE(hostile.Execute(
            "CREATE VIEW NomVoltageColorMap AS WITH RECURSIVE r(VLimit, RED, GREEN, BLUE) AS "
            "(SELECT 1, 0, 0, 0 UNION ALL SELECT VLimit + 1, 0, 0, 0 FROM r) SELECT * FROM r"));
    }
    const long before = ResidentKb();
    ASSERT_TRUE(Start());
    // The bound is 200 * 1024 kB, 200 MB of growth over the start; when the status file cannot be
    // read both readings are 0 and the difference is 0.
    EXPECT_LT(ResidentKb() - before, 200 * 1024);
    EXPECT_NE(app->MainFrame(), nullptr);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Cannot open NomVoltageColorMap table!");
    // One bad map leaves the database closed, so the other two maps are not read either and all
    // three counts are 0.
    EXPECT_FALSE(app->ResultsDatabase().IsOpen());
    EXPECT_EQ(app->NominalVoltageMap().GetCount() + app->BusVoltageMap().GetCount() + app->LoadingMap().GetCount(),
              0);
    const MessageList& messages = Frame().Messages().Messages();
    ASSERT_GT(messages.Count(), 0);
    // The message window carries the reason, while the prompt carries only the short text.
    EXPECT_TRUE(messages.At(messages.Count() - 1).text.contains("a colour map in it is a view, not a table"));
}

// Databases made to hurt the program: large values beside the colour maps
// are never read, so the program starts in a few MB; a colour map or a file
// that cannot be used is refused with SQLite's reason (or the bound that
// was passed) on the first line of its message, which is the line the
// message window shows.
TEST_F(StartUp, HostileDatabasesAreReadWithinBoundsOrRefusedWithTheirReason) {
    enum class Damage { None, Garbled, Truncated };
    struct Case {
        const char* what;
        std::vector<const char*> changes;
        Damage damage;
        const char* box;        // none when null
        QString firstLine;      // of the newest failure; none when empty
        bool open;              // the database stays open for the results commands
        int nominal, loading;   // bands read
    };
    // The failure message quotes the path in the platform's form, so the expected text is built
    // the same way.
    const QString path = QDir::toNativeSeparators(DatabasePath());
    // In the million-row case r runs x from 1 to 1000000, so the insert adds 1,000,000 rows with
    // first values 1001 to 1001000, past the bound of 1000 rows: only LoadingColorMap is refused,
    // loading reads 0, nominal still 6, and the database stays open. Cut to 10 bytes, the file is
    // no database at all and stays closed.
    const Case cases[] = {
        {"1,000 rows with a 20 MB virtual column",
         kLoadingMapBesideA20MbVirtualColumn,
         Damage::None, nullptr, "", true, 6, 1000},
        {"40 rows of 10 MB blobs",
         kNominalMapBeside10MbBlobs,
         Damage::None, nullptr, "", true, 40, 4},
        {"a colour map of 1,000,000 rows",
         {"INSERT INTO LoadingColorMap WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r "
          "WHERE x < 1000000) SELECT x + 1000, 0, 0, 0 FROM r"},
         Damage::None, "Cannot open LoadingColorMap table!",
         "Cannot open LoadingColorMap table! (the statement answers more than 1000 rows)", true, 6, 0},
        {"pages after the first garbled", {}, Damage::Garbled, "Cannot open NomVoltageColorMap table!",
         "Cannot open NomVoltageColorMap table! (database disk image is malformed)", true, 0, 0},
        {"a file cut short", {}, Damage::Truncated, "Cannot open Results database!",
         "Cannot open Results database \"" + path + "\"! (file is not a database)", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no program running, so the previous one is gone before its
        // database file is removed and made again.
        app.reset();
        SettleDeletions();
        // Cleared so that the prompt count below is this case's alone.
        prompts.prompts.clear();
        const std::filesystem::path file = DatabasePath().toStdString();
        std::filesystem::remove(file);
        std::string error;
        ASSERT_TRUE(CreateResultsDatabase(file, error)) << error;
        {
            // The scope closes this connection before the file is damaged and before the program
            // opens it.
            CADODataBase hostile;
            ASSERT_TRUE(hostile.Open(file.string()));
            for (const char* change : c.changes) ASSERT_TRUE(hostile.Execute(change)) << hostile.GetLastError();
        }
        if (c.damage == Damage::Garbled) GarblePagesAfterTheFirst(file);
        // Ten bytes is less than an SQLite header, hence "file is not a database".
        if (c.damage == Damage::Truncated) std::filesystem::resize_file(file, 10);

        // Growth is measured from here, so only the start counts against the 300 MB bound.
        PeakMemoryGrowth memory;
        ASSERT_TRUE(Start());
        EXPECT_LT(memory.GrowthMb(), 300);
        EXPECT_TRUE(Frame().isVisible());
        if (c.box) {
            ASSERT_EQ(prompts.Messages().size(), 1u);
            EXPECT_EQ(prompts.Messages()[0].text, c.box);
        } else {
            EXPECT_TRUE(prompts.Messages().empty());
        }
        QString newestFailure;
        const MessageList& messages = Frame().Messages().Messages();
        // The loop overwrites on each Failure row, so the last one, the newest, is compared.
        for (int row = 0; row < messages.Count(); ++row) {
            if (messages.At(row).level == IMessageSink::Failure) newestFailure = messages.At(row).text;
        }
        // section keeps the text up to the first line break; with no failure it stays empty, which
        // matches a case's "".
        EXPECT_EQ(newestFailure.section('\n', 0, 0), c.firstLine);
        EXPECT_EQ(app->ResultsDatabase().IsOpen(), c.open);
        EXPECT_EQ(app->NominalVoltageMap().GetCount(), c.nominal);
        EXPECT_EQ(app->LoadingMap().GetCount(), c.loading);
    }
}

TEST_F(StartUp, AFileOnTheCommandLineOpensExactlyOneWindow) {
    QString path = WriteTextFile("notes.tst", "Bus 1");
    ASSERT_TRUE(Start({"-nosplash", path}));
    ASSERT_EQ(Windows().size(), 1u);
    auto* document = dynamic_cast<TextDocument*>(Windows()[0]->View().GetDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->text, "Bus 1");
    EXPECT_EQ(document->GetTitle(), "notes.tst");
    EXPECT_FALSE(document->IsModified());

    // Opening it again shows the window it already has.
    EXPECT_EQ(app->OpenDocumentFile(path), document);
    // No second window is made for the document already open.
    EXPECT_EQ(Windows().size(), 1u);
    // The recent list holds the absolute path once, though the file was opened twice.
    EXPECT_EQ(app->RecentFiles().Files(), QStringList{QFileInfo(path).absoluteFilePath()});
}

TEST_F(StartUp, AFileThatCannotBeOpenedIsReportedAndTheProgramRunsOn) {
    struct Case {
        QString name;
        std::string bytes;
        QString reason;  // the last line of the message, when it is the program's own
    };
    // TEST_DATA_DIR is a string literal joined to the name at compile time; an empty read means
    // the sample was not found.
    const std::string network = Bytes(TEST_DATA_DIR "/every_kind.pf");
    ASSERT_FALSE(network.empty());
    // "\x05" "ab" is split because a hex escape takes every hex digit after it: "\x05ab" would be
    // one character, not three.
    const Case cases[] = {
        {"missing.tst", "", ""},          // no such file
        {"cut.tst", "\x05" "ab", ""},     // a string cut short
        {"network.pf", "\x05" "ab", ""},  // a network document cut short
        // A document with an extension of no document kind is not read.
        {"network.txt", network, "The program does not open files of this type."},
        {"network", network, "The program does not open files of this type."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString path = folder.filePath(c.name);
        // An empty byte string writes nothing, which leaves missing.tst absent.
        if (!c.bytes.empty()) std::ofstream(path.toStdString(), std::ios::binary) << c.bytes;
        prompts.prompts.clear();
        EXPECT_TRUE(Start({"-nosplash", path}));
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_TRUE(Windows().empty());
        ASSERT_EQ(prompts.Messages().size(), 1u);
        const QString text = prompts.Messages()[0].text;
        // The message is the fixed first line, then the path in native form, then the reason.
        EXPECT_TRUE(text.startsWith("Failed to open document.\n" + QDir::toNativeSeparators(path) + "\n")) << text.toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(text.endsWith("\n" + c.reason)) << text.toStdString();
        }
        EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Error);
        // Each case starts a program, so the previous one is dropped here; TearDown drops the
        // last.
        app.reset();
        SettleDeletions();
    }
}

TEST_F(StartUp, NumbersAreWrittenWithAPointUnderADecimalCommaLocale) {
    DecimalCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale on this machine";
    ASSERT_TRUE(Start());
    char text[16];
    // snprintf and strtod follow the C locale's decimal point, so these show that after Start the
    // program formats and reads with a point although a comma locale was set before it.
    std::snprintf(text, sizeof text, "%.2f", 1.25);
    EXPECT_STREQ(text, "1.25");
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
}

TEST_F(StartUp, AKeyPressedDuringTheSplashOnlyClosesIt) {
    ASSERT_TRUE(Start({}));
    ASSERT_NE(app->Splash(), nullptr);
    // The first Ctrl+N is taken by the splash; settling deletions lets the splash go.
    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    SettleDeletions();
    EXPECT_EQ(app->Splash(), nullptr);
    EXPECT_TRUE(Windows().empty());  // the key did not reach File New

    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    // With the splash gone, the same key makes a new document.
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(StartUp, AClickDuringTheSplashOnlyClosesIt) {
    ASSERT_TRUE(Start({}));
    ASSERT_NE(app->Splash(), nullptr);
    QTest::mouseClick(&Frame().MdiArea(), Qt::LeftButton);
    SettleDeletions();
    EXPECT_EQ(app->Splash(), nullptr);
}

TEST_F(StartUp, TheSplashGoesByItselfAndOnlyWhenAskedFor) {
    // The switch is matched whatever its case.
    ASSERT_TRUE(Start({"-NoSplash"}));
    EXPECT_EQ(app->Splash(), nullptr);
    app.reset();

    ASSERT_TRUE(Start({}));
    ASSERT_NE(app->Splash(), nullptr);
    // QTRY runs the event loop while it polls, so the splash's own timing can end it; it waits up
    // to 5000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(app->Splash() == nullptr, 5000);
}

TEST(CommandLine, TheFirstArgumentThatIsNoSwitchIsTheDocument) {
    struct Case {
        QStringList arguments;
        QString file;
        bool splash;
    };
    // An unknown switch is skipped, a lone "-" counts as a file name, and only the first plain
    // argument is kept.
    const Case cases[] = {
        {{}, "", true},
        {{"grid.pf"}, "grid.pf", true},
        {{"-nosplash"}, "", false},
        {{"-NOSPLASH", "/home/grid.pf"}, "/home/grid.pf", false},
        {{"-unknown", "a.pf", "b.pf"}, "a.pf", true},
        {{"-"}, "-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        CommandLineInfo info = CommandLineInfo::Parse(c.arguments);
        EXPECT_EQ(info.fileName, c.file);
        EXPECT_EQ(info.showSplash, c.splash);
    }
}

TEST(CommandLine, PrintRequestsNameTheDocumentAndThePrinter) {
    using Request = CommandLineInfo::Request;
    struct Case {
        QStringList arguments;
        Request request;
        QString file;
        QString printer;
    };
    // The print switch may come before or after the file. With -pt the first plain argument is the
    // file and the second the printer; later ones are dropped, and a missing printer leaves the
    // name empty. Without a print switch a second plain argument is no printer.
    const Case cases[] = {
        {{"-p", "grid.pf"}, Request::Print, "grid.pf", ""},
        {{"grid.pf", "-P"}, Request::Print, "grid.pf", ""},
        {{"-pt", "grid.pf", "Office Laser"}, Request::PrintTo, "grid.pf", "Office Laser"},
        {{"-PT", "-nosplash", "grid.pf", "Office", "more"}, Request::PrintTo, "grid.pf", "Office"},
        {{"-pt", "grid.pf"}, Request::PrintTo, "grid.pf", ""},
        {{"grid.pf", "Office"}, Request::Open, "grid.pf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        CommandLineInfo info = CommandLineInfo::Parse(c.arguments);
        EXPECT_EQ(info.request, c.request);
        EXPECT_EQ(info.fileName, c.file);
        EXPECT_EQ(info.printerName, c.printer);
        // Any print request turns the splash off.
        EXPECT_EQ(info.showSplash, c.request == Request::Open);
    }
}

using PrintRequest = ShellTest;

// The off-screen platform has no printers: a printer named as a PDF file
// stands for one, as a print dialog's print to file does.
TEST_F(PrintRequest, PrintsTheDiagramAndShowsNoWindow) {
    const QString pdf = folder.filePath("printed.pdf");
    // The PDF path is passed where a printer's name goes.
    ASSERT_TRUE(Start({"-pt", EXAMPLES_DIR "/ieee14.pf", pdf}));
    EXPECT_TRUE(app->WasPrintRequest());
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_EQ(app->Splash(), nullptr);
    EXPECT_TRUE(prompts.prompts.empty());
    EXPECT_GE(ReadPdf(pdf).pages, 1);
    // A printed document is not added to the recent files.
    EXPECT_TRUE(app->RecentFiles().Files().isEmpty());
}

TEST_F(PrintRequest, FailsWithItsReasonWhenTheDocumentOrPrinterIsNotThere) {
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const QString pdf = folder.filePath("printed.pdf");
    // Each expected text is only a part of the message: a missing file is named, a bare "-p" asks
    // for the document, and a text document "cannot be printed".
    const Case cases[] = {
        {{"-pt", folder.filePath("missing.pf"), pdf}, "missing.pf"},
        {{"-pt", EXAMPLES_DIR "/ieee14.pf", "No Such Printer"}, "There is no printer named \"No Such Printer\"."},
        {{"-p"}, "Name the document to print."},
        {{"-pt", WriteTextFile("notes.tst", "x"), pdf}, "cannot be printed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        prompts.prompts.clear();
        // A failed print request makes Start return false, yet still gives one prompt.
        EXPECT_FALSE(Start(c.arguments));
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_TRUE(prompts.Messages()[0].text.contains(c.message)) << prompts.Messages()[0].text.toStdString();
        // No case may leave a PDF behind.
        EXPECT_FALSE(QFileInfo::exists(pdf));
        app.reset();
    }
}

using ApplicationCommands = ShellTest;

TEST_F(ApplicationCommands, NewMakesUntitledNetworkDocuments) {
    // Documents opened from files take no number.
    ASSERT_TRUE(Start({"-nosplash", WriteTextFile("notes.tst", "x")}));
    // Closing the opened document first shows that untitled numbering still starts at 1.
    Frame().Commands().Execute(Command::FileClose);
    SettleDeletions();
    ASSERT_TRUE(Frame().Commands().Execute(Command::FileNew));
    ASSERT_TRUE(Frame().Commands().Execute(Command::FileNew));
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_NE(dynamic_cast<CTavrinDoc*>(Windows()[0]->View().GetDocument()), nullptr);
    EXPECT_NE(dynamic_cast<CTavrinView*>(&Windows()[1]->View()), nullptr);
    // "[*]" is where Qt shows the modified mark, hidden while the document is unmodified.
    EXPECT_EQ(Windows()[0]->windowTitle(), "Untitled1[*]");
    EXPECT_EQ(Windows()[1]->windowTitle(), "Untitled2[*]");
}

TEST_F(ApplicationCommands, OpenAsksForAFileAmongTheDocumentKinds) {
    QString path = WriteTextFile("notes.tst", "x");
    ASSERT_TRUE(Start());
    // File dialogs take these answers in order: the first is cancelled, the second picks the file.
    prompts.fileNames = {std::nullopt, path};
    Frame().Commands().Execute(Command::FileOpen);  // cancelled
    EXPECT_TRUE(Windows().empty());
    Frame().Commands().Execute(Command::FileOpen);
    EXPECT_EQ(Windows().size(), 1u);

    ASSERT_EQ(prompts.prompts.size(), 2u);
    const auto& dialog = prompts.prompts[0];
    EXPECT_EQ(dialog.kind, ScriptedPromptService::Kind::OpenFile);
    // The filters follow the registered document kinds, the program's network kind first and the
    // text kind added by the fixture second; the third is not checked here.
    ASSERT_EQ(dialog.filters.size(), 3u);
    EXPECT_EQ(dialog.filters[0].description, "PF Files (*.pf)");
    EXPECT_EQ(dialog.filters[0].patterns, "*.pf");
    EXPECT_EQ(dialog.filters[1].description, "Text Files (*.tst)");
}

TEST_F(ApplicationCommands, AboutShowsTheProgramsVersion) {
    ASSERT_TRUE(Start());
    QString version;
    prompts.dialogScripts = {[&](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) version += label->text();
        // Setting the result lets the scripted dialog end without a click.
        dialog.setResult(QDialog::Accepted);
    }};
    Frame().Commands().Execute(Command::AppAbout);
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].caption, "About Quellmark");
    EXPECT_TRUE(version.contains("Quellmark, Version 1.8.5"));
}

TEST_F(ApplicationCommands, ExitAsksAboutModifiedDocumentsAndStaysOnCancel) {
    ASSERT_TRUE(Start());
    Frame().Commands().Execute(Command::FileNew);
    Windows()[0]->View().GetDocument()->SetModifiedFlag();
    // Answers are used in order: Cancel on the first Exit keeps the program; No on the second
    // discards the changes and lets it close.
    prompts.answers = {PromptAnswer::Cancel, PromptAnswer::No};
    Frame().Commands().Execute(Command::AppExit);
    EXPECT_TRUE(Frame().isVisible());
    Frame().Commands().Execute(Command::AppExit);
    EXPECT_FALSE(Frame().isVisible());
    // One question is asked for each Exit.
    EXPECT_EQ(prompts.Messages().size(), 2u);
}

// While Exit asks about a document, a network may come from the remote
// solver and open as one more document: the questions go on over the
// documents as they are then, and the newcomer is asked about too.
TEST_F(ApplicationCommands, ADocumentOpenedWhileExitAsksIsAskedAboutToo) {
    ASSERT_TRUE(Start());
    Frame().Commands().Execute(Command::FileNew);
    Frame().Commands().Execute(Command::FileNew);
    Windows()[0]->View().GetDocument()->SetModifiedFlag();
    bool arrived = false;
    // The hook runs while a question is shown; the flag makes it add one document only, though the
    // second question would run it again.
    prompts.whileMessageShown = [&] {
        if (arrived) return;
        arrived = true;
        ASSERT_TRUE(Frame().Commands().Execute(Command::FileNew));
        Windows().back()->View().GetDocument()->SetModifiedFlag();
    };
    // Untitled2 is unmodified and is not asked about, so two answers cover Untitled1 and the
    // newcomer, Untitled3.
    prompts.answers = {PromptAnswer::No, PromptAnswer::No};
    Frame().Commands().Execute(Command::AppExit);
    EXPECT_FALSE(Frame().isVisible());
    const auto asked = prompts.Messages();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "Save changes to Untitled1?");
    EXPECT_EQ(asked[1].text, "Save changes to Untitled3?");
}

}  // namespace
