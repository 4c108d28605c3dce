// Leaving the report window with the report: go to page, the printer file,
// printing.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

#include "app_printer.h"
#include "command_ids.h"
#include "control_id.h"
#include "dlg_idi_na_stranu.h"
#include "report_window_fixture.h"

namespace {

using ReportWindow = ReportWindowTest;
using namespace Command;

// Plays the user in the go-to-page dialog: each text typed, then OK.
std::function<void(QDialog&)> TypePages(std::vector<QString> texts, std::vector<int>* results) {
    // The lambda copies the texts but keeps only the results pointer, so the vector must outlive
    // the dialog run. Each typed text is followed by accept() and then result(): a value the
    // dialog refuses shows up as Rejected, and the loop goes on typing into the same open dialog.
    return [texts, results](QDialog& dialog) {
        for (const QString& text : texts) {
            FindControl<QLineEdit>(dialog, CDlgIdiNaStranu::kPageFieldId)->setText(text);
            dialog.accept();
            results->push_back(dialog.result());
        }
    };
}

TEST_F(ReportWindow, GoToPageRefusesAPageOutsideTheReportAndKeepsTheDialogOpen) {
    CountingReport& report = Open(5);
    std::vector<int> results;
    // The script runs when the dialog appears. Before typing, it checks the starting state: the
    // field holds the current page, 1, and the bold labels show the page count, 5, and the current
    // page, 1.
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Idi na stranu");
        EXPECT_EQ(FindControl<QLineEdit>(dialog, CDlgIdiNaStranu::kPageFieldId)->text(), "1");
        for (int id : {CDlgIdiNaStranu::kPageCountId, CDlgIdiNaStranu::kCurrentPageId}) {
            EXPECT_EQ(FindControl<QLabel>(dialog, id)->font().weight(), QFont::Bold);
        }
        EXPECT_EQ(FindControl<QLabel>(dialog, CDlgIdiNaStranu::kPageCountId)->text(), "5");
        EXPECT_EQ(FindControl<QLabel>(dialog, CDlgIdiNaStranu::kCurrentPageId)->text(), "1");
        // "0" and "6" lie outside 1..5, so each is refused with its own message. "4" is accepted,
        // so the results read Rejected, Rejected, Accepted, and exactly two messages are expected.
        TypePages({"0", "6", "4"}, &results)(dialog);
    });
    Execute(GoToPage);
    EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Rejected, QDialog::Accepted}));
    auto messages = prompts.Messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& message : messages) {
        EXPECT_EQ(message.text, QString::fromUtf8("Morate unijeti broj između 1 i 5!"));
        EXPECT_EQ(message.caption, QString::fromUtf8("Pogrešan broj strane"));
    }
    EXPECT_EQ(View().CurrentPage(), 4);
    // rendered logs each page drawn: page 1 when the window opens and page 4 after the jump. The
    // refused entries draw nothing.
    EXPECT_EQ(report.rendered, (std::vector<int>{1, 4}));

    // The page shown already: the dialog closes and nothing is rendered.
    prompts.dialogScripts.push_back(TypePages({"4"}, &results));
    Execute(GoToPage);
    EXPECT_EQ(results.back(), QDialog::Accepted);
    EXPECT_EQ(report.rendered, (std::vector<int>{1, 4}));
    // Cancel leaves the page.
    Execute(GoToPage);
    EXPECT_EQ(View().CurrentPage(), 4);
}

// A real report of two landscape pages, measured with the screen's fonts.
IDBReport* TwoPageReport(ITextMeasurer& display) {
    // Page type 2 and section 2 are set before the 80 lines are written. The test asserts that
    // these lines fill exactly two pages.
    IDBReport* report = createReport(display);
    report->SetPageType(2);
    report->SetSection(2);
    for (int line = 0; line < 80; ++line) *report << "Bus " << std::to_string(line).c_str() << NL;
    report->SetTitle("Power flow");
    return report;
}

TEST_F(ReportWindow, SaveWritesThePrinterFileAndGivesANameWithoutExtensionTheTextOne) {
    ASSERT_TRUE(Start());
    IDBReport* report = TwoPageReport(app->TextMeasurer());
    ASSERT_EQ(report->GetPageCount(), 2);
    app->OpenResultsDocument(report);
    struct Case {
        const char* chosen;
        const char* written;
    };
    // A name with no extension, "r", is written as "r.txt". A name ending in a bare dot, "r.",
    // also becomes "r.txt", and no "r." file is left behind. An explicit extension, as in "r.dat",
    // is kept.
    for (const Case& c : {Case{"r", "r.txt"}, Case{"r.", "r.txt"}, Case{"r.dat", "r.dat"}}) {
        SCOPED_TRACE(c.chosen);
        // Removing the expected file first ensures that Bytes reads only what this case wrote.
        QFile::remove(folder.filePath(c.written));
        prompts.fileNames.push_back(folder.filePath(c.chosen));
        // One-letter names go through FileSave and the others through FileSaveAs, so both commands
        // are exercised. Both take the queued name from prompts.fileNames.
        Execute(c.chosen[1] == '\0' ? FileSave : FileSaveAs);
        std::string bytes = Bytes(folder.filePath(c.written));
        // ESC M SI: a landscape report; a form feed ends each page.
        EXPECT_EQ(bytes.substr(0, 3), "\x1B\x4D\x0F");
        // Two form feeds, one for each page of the two-page report.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x0C'), 2);
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("r.")));
    // The first recorded prompt is the save dialog of the first case. Its filters pair the
    // text-file description with an upper-case pattern, followed by the catch-all entry.
    const auto& dialog = prompts.prompts.front();
    ASSERT_EQ(dialog.filters.size(), 2u);
    EXPECT_EQ(dialog.filters[0].description, "Power Flow Results (*.txt) ");
    EXPECT_EQ(dialog.filters[0].patterns, "*.TXT");
    EXPECT_EQ(dialog.filters[1].description, "All Files (*.*)");
    EXPECT_TRUE(prompts.Messages().empty());

    // A path inside a folder that does not exist makes file creation fail. The warning joins the
    // path and the system's error text with a line break.
    const QString nowhere = folder.filePath("missing/r.txt");
    prompts.fileNames.push_back(nowhere);
    Execute(FileSave);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Cannot create file: " + nowhere + "\nNo such file or directory");
    EXPECT_EQ(prompts.Messages()[0].caption, "File Creation Error");
    EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Warning);
}

TEST_F(ReportWindow, PrintingPutsEachPageOnAnA4SheetOfTheReportsOrientationAndLeavesThePageShown) {
    CountingReport& report = Open(3);  // landscape
    // The view is moved to page 2 first, so the test can show that printing leaves the shown page
    // unchanged.
    Execute(NextPage);
    QImage before = Grab();
    const QString pdf = folder.filePath("report.pdf");
    QPrinter& printer = app->Printing().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    // Direct printing asks nothing, so no prompt is recorded. Output goes to the PDF file set on
    // the application's printer.
    Execute(FilePrintDirect);
    EXPECT_TRUE(prompts.prompts.empty());
    PdfFacts facts = ReadPdf(pdf);
    EXPECT_EQ(facts.pages, 3);
    // 842 x 595 points is A4 landscape: 297 x 210 mm at 72 points to the inch.
    EXPECT_EQ(facts.pageSize, QSize(842, 595));
    // Each printed page is a picture of its own; the view keeps its page.
    EXPECT_EQ(report.rendered, (std::vector<int>{1, 2, 1, 2, 3}));
    EXPECT_EQ(View().CurrentPage(), 2);
    EXPECT_EQ(Grab(), before);
}

TEST_F(ReportWindow, ThePrintDialogOffersTheReportsPagesAndPrintsTheRangeChosen) {
    CountingReport& report = Open(5, 0);  // portrait
    const QString pdf = folder.filePath("range.pdf");
    // The script plays the print dialog. It checks that pages 1..5 are offered, redirects output
    // to a PDF, chooses pages 2 to 3, and accepts.
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        auto& print = dynamic_cast<QPrintDialog&>(dialog);
        EXPECT_EQ(print.minPage(), 1);
        EXPECT_EQ(print.maxPage(), 5);
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(pdf);
        print.printer()->setPrintRange(QPrinter::PageRange);
        print.printer()->setFromTo(2, 3);
        dialog.done(QDialog::Accepted);
    });
    Execute(FilePrint);
    PdfFacts facts = ReadPdf(pdf);
    EXPECT_EQ(facts.pages, 2);
    EXPECT_EQ(facts.pageSize, QSize(595, 842));
    // After the opening page 1, only the chosen pages 2 and 3 are drawn.
    EXPECT_EQ(report.rendered, (std::vector<int>{1, 2, 3}));

    Execute(FilePrint);  // cancelled
    // No script is queued for this run, and nothing new is drawn.
    EXPECT_EQ(report.rendered, (std::vector<int>{1, 2, 3}));
}

TEST_F(ReportWindow, PrintDirectWithoutAnyPrinterSaysSo) {
    CountingReport& report = Open(2);
    // The printer lister returns an empty list. PrintView is called directly, returns false, and
    // reports this in a message; the only page drawn is the one from the opening update.
    AppPrinter none([] { return QStringList(); });
    EXPECT_FALSE(PrintView(View(), none, prompts, PrintChoice::Direct, nullptr));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "There is no printer installed");
    EXPECT_EQ(report.rendered, std::vector<int>{1});
}

}  // namespace
