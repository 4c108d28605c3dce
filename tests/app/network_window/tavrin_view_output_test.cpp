/*
 * Output tests for the network window: printing to PDF across pages, print preview, print setup,
 * export as bitmap or enhanced metafile, the clipboard copy, the size limit on pixel pictures, and
 * the IEEE common-format export. Each test opens a diagram through the NetworkOutput fixture,
 * which stores a model as an archive in the test folder and opens it as a user would. The test
 * then runs a command by id and inspects the files written, the prompts shown and the images
 * produced. The helpers read little-endian words from file bytes, walk metafile records, build a
 * one-colour layer picture, play a metafile into an image and scan a rectangle for any other
 * colour.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTest>

#include "app_printer.h"
#include "bus.h"
#include "cdf_model.h"
#include "command_ids.h"
#include "diagram_pages.h"
#include "drawn_network.h"
#include "emf_drawing_context.h"
#include "emf_picture.h"
#include "fixed_metric_measurer.h"
#include "power_line.h"
#include "report_preview.h"
#include "report_window_fixture.h"
#include "shell_fixture.h"
#include "tavrin_doc.h"
#include "tavrin_view.h"

namespace {

namespace fs = std::filesystem;

// The same colour as the layer built in the print test, so the rendered page is compared against
// it.
const QColor kGround(255, 255, 200);  // the layer the tests lay under a diagram

// Reads four bytes at offset at as an unsigned little-endian word; the caller keeps at + 4 within
// the string. Each byte goes through unsigned char first, so a byte above 127 is not
// sign-extended.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

// The type of the last record of a metafile, walking the records by size.
std::uint32_t LastRecordType(const std::string& bytes) {
    // Each record holds its type word and then its size word, and the walk advances by the size.
    // It stops at the end of the bytes, or at a size below 8 that would stall the walk. An empty
    // string returns 0.
    std::uint32_t last = 0;
    for (std::size_t at = 0; at + 8 <= bytes.size() && U32(bytes, at + 4) >= 8; at += U32(bytes, at + 4)) {
        last = U32(bytes, at);
    }
    return last;
}

// A layer's picture: one colour over the whole of its frame.
std::vector<std::uint8_t> OneColourPicture(ColorRef colour) {
    FixedMetricMeasurer measurer;
    // A 10 by 10 frame filled by one rectangle whose pen and brush share the colour, so the whole
    // frame is that colour when stretched over a layer's rectangle.
    EmfDrawingContext emf(measurer, {10, 10});
    emf.SelectPen({PenStyle::Solid, {0, 0}, colour});
    emf.SelectBrush({BrushStyle::Solid, colour, 0});
    emf.Rectangle({0, 0, 10, 10});
    return emf.Finish();
}

QImage PlayedMetafile(const std::string& bytes, int width, int height) {
    // Filled white first, so anything the metafile leaves unpainted reads as white.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const std::span<const std::uint8_t> metafile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // The metafile is stretched over the whole image. A failed play only flags the expectation;
    // the image is returned either way.
    EXPECT_TRUE(PlayEnhancedMetafile(painter, metafile, QRectF(0, 0, width, height)));
    return image;
}

// Whether a pixel inside the rectangle (grown by 1 on every side) differs
// from the colour.
bool ShowsOtherThan(const QImage& image, QRect r, QColor colour) {
    // Growing by one pixel absorbs rounding when a rectangle is scaled or drawn, and the
    // intersection keeps the scan inside the image. QRect's right and bottom are inclusive, hence
    // the <= in the loops.
    r = r.adjusted(-1, -1, 1, 1).intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixelColor(x, y) != colour) return true;
        }
    }
    return false;
}

// A program whose network windows show diagrams drawn in the tests.
class NetworkOutput : public ShellTest {
protected:
    // Every test needs the running program, so a failed start stops the test at setup.
    void SetUp() override { ASSERT_TRUE(Start()); }

    // Stores the model as a document and opens it as the user would.
    CTavrinView& Open(PowerSystem& model) {
        Archive stored = Archive::ForStoring();
        model.SerializeModel(stored);
        // Each document gets its own numbered file name, so one test can open several documents
        // without overwriting any.
        const QString path = folder.filePath(QString("diagram%1.pf").arg(opened_++));
        SaveArchiveFile(stored, path.toStdString());
        EXPECT_NE(app->OpenDocumentFile(path), nullptr);
        // The newest window's view is the one just opened; the reference dynamic_cast throws if
        // that view is of another type.
        return dynamic_cast<CTavrinView&>(Windows().back()->View());
    }

    // Two buses joined by a line, on a white ground.
    CTavrinView& OpenTwoBuses() {
        DrawnNetwork drawn;
        drawn.model().SetBackgroundColor(kWhite);
        Bus& a = drawn.AddBus("A");
        Bus& b = drawn.AddBus("B");
        drawn.Join<PowerLine>(a, b);
        // Remembered so that FirstBus can find the same bus by key in the opened document's model.
        firstBusKey_ = a.GetKey();
        return Open(drawn.model());
    }

    Rect FirstBus(CTavrinView& view) {
        // Looks up the remembered key in the model of the given view's document.
        return view.GetDocument()->GetModel()->FindByKey(firstBusKey_)->GetBoundingRect();
    }

    void Execute(int id) { Frame().Commands().Execute(id); }

    std::string FileBytes(const QString& name) { return Bytes(folder.filePath(name)); }

    // Zero until a test sets it from a bus it has built.
    int firstBusKey_ = 0;

private:
    // Counter that numbers the file names Open writes.
    int opened_ = 0;
};

// Rect holds left, top, right and bottom, while QRect takes x, y, width and height.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

TEST_F(NetworkOutput, ADiagramTwoAndAHalfPagesWideAndOnePointTwoHighPrintsOnSixPages) {
    QPrinter& printer = app->Printing().Printer();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const QString pdf = folder.filePath("diagram.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Pages laid out for this printer's size in millimetres and pixels, with a 1 by 1 diagram.
    // Only the page size in diagram units and the extent are used from it.
    const DiagramPages probe({{printer.widthMM(), printer.heightMM()}, {printer.width(), printer.height()}}, {1, 1});
    const Size page = probe.PageSize();

    // A layer sizes the diagram: it ends 10 units (the print margin) short
    // of 2.5 x 1.2 pages.
    DrawnNetwork drawn;
    Bus& first = drawn.AddBus("A");
    drawn.Join<PowerLine>(first, drawn.AddBus("B"));
    firstBusKey_ = first.GetKey();
    // Adding the 10-unit margin puts the layer's far corner at 2.5 pages across and 1.2 pages
    // down, hence 3 columns and 2 rows. For example, page.cx 800 gives a right edge of 1990, and
    // 2000 with the margin.
    drawn.model().GetBackgroundPictures().push_back(
        {true, {0, 0, page.cx * 5 / 2 - 10, page.cy * 6 / 5 - 10}, "ground", OneColourPicture(Rgb(255, 255, 200))});
    CTavrinView& view = Open(drawn.model());

    Execute(Command::FilePrintDirect);
    // A direct print asks the user nothing.
    EXPECT_TRUE(prompts.prompts.empty());
    ASSERT_TRUE(view.PrintPages().has_value());
    EXPECT_EQ(view.PrintPages()->Columns(), 3);
    EXPECT_EQ(view.PrintPages()->Rows(), 2);
    const PdfFacts facts = ReadPdf(pdf);
    EXPECT_EQ(facts.pages, 6);
    // A4 portrait, measured in PDF points.
    EXPECT_EQ(facts.pageSize, QSize(595, 842));

    // Page 1 at one pixel per point: the diagram's units map onto the
    // printable area, the page's width holding the extent.
    QProcess render;
    // Renders only the first page, at 72 dpi (one pixel per point), to page1.png; the pdftoppm
    // tool must be on the path.
    render.start("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, folder.filePath("page1")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage rendered(folder.filePath("page1.png"));
    ASSERT_FALSE(rendered.isNull());
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    // The page width in points spans the probe's extent in diagram units, so one factor scales
    // both x and y.
    const double pointsPerUnit = printable.width() / probe.Extent();
    auto onPage = [&](const Rect& r) {
        // Shifted by the printable area's origin and scaled. Width and height are kept at least
        // one point, so a thin element still covers a pixel.
        return QRect(qRound(printable.left() + r.left * pointsPerUnit), qRound(printable.top() + r.top * pointsPerUnit),
                     qMax(1, qRound(r.Width() * pointsPerUnit)), qMax(1, qRound(r.Height() * pointsPerUnit)));
    };
    const Rect bus = FirstBus(view);
    EXPECT_TRUE(ShowsOtherThan(rendered, onPage(bus), kGround));
    // A band 60 to 80 units below the bus, where nothing is drawn, so the ground shows at its
    // centre.
    const QRect empty = onPage({bus.left, bus.bottom + 60, bus.right, bus.bottom + 80});
    EXPECT_EQ(rendered.pixelColor(empty.center()), kGround);
}

TEST_F(NetworkOutput, ThePreviewShowsTwoPagesOfALargeDiagramAndOneOfASmallOne) {
    // Asks the preview for two pages.
    app->PreviewPages() = 2;
    OpenTwoBuses();
    Execute(Command::FilePrintPreview);
    auto* preview = dynamic_cast<ReportPreview*>(Windows().back()->StandIn());
    ASSERT_NE(preview, nullptr);
    // A two-bus diagram fits on one page, so only one page is shown although two were asked for.
    EXPECT_EQ(preview->State().LastPage(), 1);
    EXPECT_EQ(preview->State().PagesShown(), 1);
    preview->Close();
    // Run after Close, so the closed preview is gone before the next window is looked up.
    SettleDeletions();

    app->PreviewPages() = 1;
    DrawnNetwork wide;
    // Twelve buses spread wider than one page. The preview then shows two pages although the
    // setting asks for one.
    for (int i = 0; i < 12; ++i) wide.AddBus(std::string("B").append(std::to_string(i)));  // 2,300 units across
    Open(wide.model());
    Execute(Command::FilePrintPreview);
    preview = dynamic_cast<ReportPreview*>(Windows().back()->StandIn());
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(preview->State().LastPage(), 1);
    EXPECT_EQ(preview->State().PagesShown(), 2);
    EXPECT_EQ(app->PreviewPages(), 1);  // the user's own choice stays
}

TEST_F(NetworkOutput, PrintSetupChoosesThePaperOfTheNextPrintAndPreview) {
    // Script for the page-setup dialog shown by the next command. It checks that the dialog edits
    // the program's own printer, turns that printer to landscape and accepts.
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        auto& setup = dynamic_cast<QPageSetupDialog&>(dialog);
        EXPECT_EQ(setup.printer(), &app->Printing().Printer());
        // What the dialog writes into its printer when the user accepts.
        setup.printer()->setPageOrientation(QPageLayout::Landscape);
        dialog.done(QDialog::Accepted);
    });
    Execute(Command::FilePrintSetup);
    EXPECT_EQ(app->Printing().Printer().pageLayout().orientation(), QPageLayout::Landscape);

    CTavrinView& view = OpenTwoBuses();
    Execute(Command::FilePrintPreview);
    ASSERT_TRUE(view.PrintPages().has_value());
    // After the landscape setup, the view's page layout gives pages wider than they are tall.
    EXPECT_GT(view.PrintPages()->PageSize().cx, view.PrintPages()->PageSize().cy);
}

TEST_F(NetworkOutput, ATwoBusDiagramExportsAsABitmapAndAMetafileThatShowTheBusAlike) {
    CTavrinView& view = OpenTwoBuses();
    IModel& model = *view.GetDocument()->GetModel();
    // bounds starts as 0..100 and is passed for GetBoundingRect to update; the sizes checked below
    // are derived from its right and bottom.
    Rect bounds{0, 0, 100, 100};
    model.GetBoundingRect(bounds);
    const QRect bus = ToQRect(FirstBus(view));

    // The next file dialog answers with this name, and its .bmp suffix picks the bitmap format.
    prompts.fileNames.push_back(folder.filePath("d.bmp"));
    Execute(Command::FileExportPicture);
    const std::string bmp = FileBytes("d.bmp");
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // In the bitmap header, the word at 2 must equal the number of bytes written, and the word at
    // 10 gives where the pixel data starts.
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    EXPECT_EQ(U32(bmp, 10), 0x36u);
    const QImage bitmap(folder.filePath("d.bmp"));
    // The bitmap covers the diagram from the origin plus a margin of 10: a bounds right of 300
    // gives a width of 310.
    ASSERT_EQ(bitmap.size(), QSize(bounds.right + 10, bounds.bottom + 10));
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_TRUE(ShowsOtherThan(bitmap, bus, Qt::white));

    prompts.fileNames.push_back(folder.filePath("d.emf"));
    Execute(Command::FileExportPicture);
    const std::string emf = FileBytes("d.emf");
    ASSERT_GE(emf.size(), 108u);
    // The header's first word, the signature at 40 and the total size at 48 identify the file. The
    // bounds words at 8 to 20 start at the origin and end 5 past the diagram.
    EXPECT_EQ(U32(emf, 0), 1u);
    EXPECT_EQ(emf.substr(40, 4), " EMF");
    EXPECT_EQ(U32(emf, 8), 0u);
    EXPECT_EQ(U32(emf, 12), 0u);
    EXPECT_EQ(U32(emf, 16), static_cast<std::uint32_t>(bounds.right + 5));
    EXPECT_EQ(U32(emf, 20), static_cast<std::uint32_t>(bounds.bottom + 5));
    EXPECT_EQ(U32(emf, 48), emf.size());
    // Walking the records by their size words must land exactly on the last record, which also
    // shows that the size words chain correctly through the file.
    EXPECT_EQ(LastRecordType(emf), 14u);
    // Played at the header bounds plus one, so metafile units match pixels and positions compare
    // directly with the bitmap.
    const QImage played = PlayedMetafile(emf, bounds.right + 6, bounds.bottom + 6);
    EXPECT_EQ(played.pixelColor(1, 1), QColor(Qt::white));
    const QPoint middle = bus.center();
    // The bus centre has the same colour in both pictures, and that colour is not white, so both
    // drew the bus in the same place.
    EXPECT_EQ(played.pixelColor(middle), bitmap.pixelColor(middle));
    EXPECT_NE(played.pixelColor(middle), QColor(Qt::white));
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(NetworkOutput, BackgroundLayersShowInEveryPictureOfTheDiagram) {
    DrawnNetwork drawn;
    drawn.model().SetBackgroundColor(kWhite);
    drawn.AddBus("A");
    const Rect layer{400, 20, 480, 80};
    // A red layer from x 400 to 480 and y 20 to 80. The point (440, 50) lies inside it, and (380,
    // 50) lies to its left on the white ground.
    drawn.model().GetBackgroundPictures().push_back({true, layer, "layer", OneColourPicture(kRed)});
    Open(drawn.model());
    const QPoint inside(440, 50);

    prompts.fileNames.push_back(folder.filePath("layer.emf"));
    Execute(Command::FileExportPicture);
    prompts.fileNames.push_back(folder.filePath("layer.bmp"));
    Execute(Command::FileExportPicture);
    const QImage bitmap(folder.filePath("layer.bmp"));
    // Played at the bitmap's size less 4, the difference between the bitmap's margin of 10 and the
    // metafile frame's 6, so both pictures share coordinates.
    const QImage played = PlayedMetafile(FileBytes("layer.emf"), bitmap.width() - 4, bitmap.height() - 4);
    for (const QImage* picture : {&bitmap, &played}) {
        EXPECT_EQ(picture->pixelColor(inside), QColor(255, 0, 0));
        EXPECT_EQ(picture->pixelColor(inside.x() - 60, inside.y()), QColor(Qt::white));
    }
}

TEST_F(NetworkOutput, PictureNamesTakeTheTypedFormatOrTheChosenFilter) {
    OpenTwoBuses();
    struct Case {
        const char* typed;
        int filter;  // 0 metafile, 1 bitmap
        const char* written;
        const char* magic;
    };
    // A name without a suffix takes the filter's format and that format's upper-case suffix. A
    // recognised suffix wins over the filter in any letter case. An unknown suffix is kept, and
    // the filter picks the format.
    const Case cases[] = {
        {"d", 0, "d.EMF", "\x01\x00\x00\x00"},
        {"e", 1, "e.BMP", "BM"},
        {"f.bmp", 0, "f.bmp", "BM"},
        {"g.Emf", 1, "g.Emf", "\x01\x00\x00\x00"},
        {"d.txt", 0, "d.txt", "\x01\x00\x00\x00"},
        {"h.txt", 1, "h.txt", "BM"},
    };
    for (const Case& c : cases) {
        prompts.fileNames.push_back(folder.filePath(c.typed));
        prompts.fileFilters.push_back(c.filter);
        Execute(Command::FileExportPicture);
        // The length is given explicitly, 2 bytes for a bitmap and 4 for a metafile, because the
        // metafile's bytes contain zeros that would end a C string.
        const std::string magic(c.magic, c.magic[0] == 'B' ? 2 : 4);
        EXPECT_EQ(FileBytes(c.written).substr(0, magic.size()), magic) << c.typed;
    }
    EXPECT_TRUE(prompts.Messages().empty());
    ASSERT_FALSE(prompts.prompts.empty());
    // The first dialog's filter list puts the metafile first, matching filter index 0.
    EXPECT_EQ(QtFilterString(prompts.prompts.front().filters),
              "Enhanced Meta File (*.EMF *.emf);;Windows Bitmap (*.BMP *.bmp)");
}

TEST_F(NetworkOutput, APictureThatCannotBeWrittenIsReportedAndLeavesNothing) {
    OpenTwoBuses();
    // A path inside a folder that does not exist. The default suffix is added before the failure
    // is reported.
    const QString missing = folder.filePath("missing/d");
    prompts.fileNames.push_back(missing);
    Execute(Command::FileExportPicture);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Cannot create file: " + missing + ".EMF\nNo such file or directory");
    EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Warning);
    // Nothing is created, not even the folder.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("missing")));

    // A folder that cannot be written (root writes anywhere).
    const QString locked = folder.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    // Checked through access because a process running as root can still write there; in that case
    // this part is skipped.
    if (::access(QFile::encodeName(locked).constData(), W_OK) != 0) {
        prompts.fileNames.push_back(locked + "/d.bmp");
        Execute(Command::FileExportPicture);
        ASSERT_EQ(prompts.Messages().size(), 2u);
        EXPECT_EQ(prompts.Messages()[1].text, "Cannot create file: " + locked + "/d.bmp\nPermission denied");
        // The failed export leaves no partial file behind.
        EXPECT_TRUE(QDir(locked).isEmpty());
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST_F(NetworkOutput, SendToClipboardPutsTheExportedMetafileAndAPictureOfIt) {
    CTavrinView& view = OpenTwoBuses();
    prompts.fileNames.push_back(folder.filePath("d.emf"));
    Execute(Command::FileExportPicture);
    // Cleared so that nothing from earlier can pass for what the shortcut puts there.
    QApplication::clipboard()->clear();

    Idle();  // the window's keys come with it once it is active
    // Ctrl+B runs send-to-clipboard.
    QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray metafile = data->data("image/x-emf");
    // The clipboard's metafile is byte for byte the file the export wrote.
    EXPECT_EQ(std::string(metafile.constData(), metafile.size()), FileBytes("d.emf"));
    const QImage png = QImage::fromData(data->data("image/png"), "PNG");
    ASSERT_FALSE(png.isNull());
    // The PNG uses diagram coordinates, so the first bus's rectangle holds drawn pixels.
    EXPECT_TRUE(ShowsOtherThan(png, ToQRect(FirstBus(view)), Qt::white));
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(NetworkOutput, PicturesInPixelsPastTheirBoundsAreRefusedNamingTheirSize) {
    struct Case {
        const char* what;
        Point bus;
        Rect layer;  // empty: none
        QString size;  // of the bitmap
    };
    // A bus at 40000, 30000 makes the bitmap wider than 16384. A 9000-unit square layer stays
    // under that side limit, but 9010 squared is over 81 million pixels, which breaks the memory
    // limit instead.
    const Case cases[] = {
        {"a bus far out", {40000, 30000}, {}, ""},
        // Under 16384 a side, over 256 MB of pixels.
        {"a square layer", {100, 100}, {0, 0, 9000, 9000}, "9010 x 9010"},
        // Beyond what a document holds, as a layer may be set: the size
        // check itself must not overflow.
        {"a layer at the integer limit", {100, 100}, {0, 0, 2'000'000'000, 2'000'000'000},
         "2000000010 x 2000000010"},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnNetwork drawn;
        drawn.model().SetBackgroundColor(kWhite);
        Bus& bus = drawn.AddBus("A");
        const Rect at = bus.GetBoundingRect();
        // Move takes offsets, so subtracting the current corner puts the bus's top-left at the
        // case's point.
        bus.Move(c.bus.x - at.left, c.bus.y - at.top, false);
        CTavrinView& view = Open(drawn.model());
        IModel& model = *view.GetDocument()->GetModel();
        // The layer is added to the opened model, after storing, so the limit is checked on the
        // live model. A right edge of 0 means no layer.
        if (c.layer.right > 0) model.GetBackgroundPictures().push_back({true, c.layer, "layer", OneColourPicture(kRed)});
        Rect bounds{0, 0, 100, 100};
        model.GetBoundingRect(bounds);
        // Without a preset size, the expected size is the diagram's bounds plus the bitmap's
        // margin of 10.
        const QString size =
            c.size.isEmpty() ? QString("%1 x %2").arg(bounds.right + 10).arg(bounds.bottom + 10) : c.size;
        // Cleared so that Messages() counts only this case's prompts.
        prompts.prompts.clear();

        const QString name = folder.filePath(QString("big%1.bmp").arg(++file));
        prompts.fileNames.push_back(name);
        Execute(Command::FileExportPicture);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text, "The picture would be " + size +
                                                  " pixels: too large (at most 16384 pixels a side and 256 MB)!");
        // The refused bitmap leaves no file.
        EXPECT_FALSE(QFileInfo::exists(name));

        // The clipboard's picture is the metafile's size: its margin is 5,
        // and its frame one more.
        QApplication::clipboard()->setText("kept");
        Execute(Command::EditSendToClipboardAsEmf);
        ASSERT_EQ(prompts.Messages().size(), 2u);
        // The clipboard picture is sized as bounds plus 6, not the bitmap's plus 10.
        EXPECT_EQ(prompts.Messages()[1].text, QString("The picture would be %1 x %2 pixels: too large (at most 16384 "
                                                      "pixels a side and 256 MB)!")
                                                  .arg(bounds.right + 6)
                                                  .arg(bounds.bottom + 6));
        EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    }
    // The metafile is no picture in pixels: it is written whatever its size.
    prompts.fileNames.push_back(folder.filePath("far.emf"));
    DrawnNetwork drawn;
    Bus& bus = drawn.AddBus("A");
    // Move offsets the bus from wherever AddBus placed it, so it ends at least 40000 across.
    bus.Move(40000, 30000, false);
    Open(drawn.model());
    prompts.prompts.clear();
    Execute(Command::FileExportPicture);
    EXPECT_TRUE(prompts.Messages().empty());
    // The far metafile is written without any message and carries the signature.
    EXPECT_EQ(FileBytes("far.emf").substr(40, 4), " EMF");
}

TEST_F(NetworkOutput, TheIeeeExportWritesTheSolvedCaseAsADirectSolveDoes) {
    CdfModel exported(TEST_DATA_DIR "/case14.cdf");
    Open(exported.model());
    // Typed without a suffix, the single .cf filter adds one, which gives x.cf.
    prompts.fileNames.push_back(folder.filePath("x"));
    Execute(Command::FileExportIeeeCommonFormat);
    EXPECT_TRUE(prompts.Messages().empty());
    ASSERT_FALSE(prompts.prompts.empty());
    ASSERT_EQ(prompts.prompts.back().filters.size(), 1u);
    EXPECT_EQ(QtFilterString(prompts.prompts.back().filters), "IEEE Common Data Format (*.cf)");

    CdfModel direct(TEST_DATA_DIR "/case14.cdf");
    const std::string directPath = folder.filePath("direct.cf").toStdString();
    // The direct solve writes the same format to the path passed as its second argument, and the
    // export must match that file byte for byte.
    ASSERT_EQ(direct.model().RunSolver(nullptr, directPath.c_str(), nullptr), 1);
    const std::string written = FileBytes("x.cf");
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, Bytes(QString::fromStdString(directPath)));

    // Into a folder that is not there: the message, and no file anywhere.
    const QString missing = folder.filePath("missing/y");
    prompts.fileNames.push_back(missing);
    Execute(Command::FileExportIeeeCommonFormat);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Cannot create file: " + missing + ".cf\nNo such file or directory");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("missing")));
}

}  // namespace
