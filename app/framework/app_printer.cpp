/*
 * Keeps one high-resolution QPrinter, made on first use by Printer(), that the other methods all
 * work on, plus a function that lists the system's printers and is asked again at each check.
 * SelectPrinter points that printer at a named system printer or, on the off-screen platform, at a
 * PDF file. HasPrinter then reports whether such a file or any system printer exists.
 */
#include "app_printer.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

AppPrinter::AppPrinter() : AppPrinter([] { return QPrinterInfo::availablePrinterNames(); }) {}

AppPrinter::AppPrinter(InstalledPrinters installed) : installed_(std::move(installed)) {}

AppPrinter::~AppPrinter() = default;

QPrinter& AppPrinter::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void AppPrinter::SetPaper(bool landscape) {
    QPrinter& printer = Printer();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool AppPrinter::HasPrinter() {
    // A PDF printer counts only once a file name is set; a PdfFormat printer with no file falls
    // through to the system's list.
    if (Printer().outputFormat() == QPrinter::PdfFormat && !Printer().outputFileName().isEmpty()) return true;
    return !installed_().isEmpty();
}

bool AppPrinter::SelectPrinter(const QString& name) {
    QPrinter& printer = Printer();
    if (!name.isEmpty() && installed_().contains(name)) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
        return true;
    }
    if (QGuiApplication::platformName() == "offscreen" && name.endsWith(".pdf", Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
        return true;
    }
    return false;
}
