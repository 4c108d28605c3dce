/*
 * Runs one print job for a view that prints page by page. The view sets its page range, and the
 * user picks pages in the print dialog unless the job is direct. The range is clamped to the
 * view's, and a painter is opened on the printer. The view may then lay its pages out again for
 * the paper, and each page is drawn in turn with a new page between them.
 */
#include "print_job.h"

#include <algorithm>

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "app_printer.h"
#include "prompt_service.h"

namespace {

// The print dialog over the view's page range; the range chosen is written
// into `info`. False when the user cancelled.
bool ChoosePages(CPrintInfo& info, QPrinter& printer, PromptService& prompts, QWidget* parent) {
    // Clears the range left by an earlier job, so that the dialog opens on all pages.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(info.minPage, info.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (prompts.RunModal(dialog) != QDialog::Accepted) return false;
    // A range starting at 0 counts as none given. An open end (0) runs to the view's last page:
    // from 3 to 0 over pages 1..10 gives 3..10.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        info.fromPage = printer.fromPage();
        info.toPage = printer.toPage() > 0 ? printer.toPage() : info.maxPage;
    }
    return true;
}

}  // namespace

bool PrintView(IPrintableView& view, AppPrinter& printer, PromptService& prompts, PrintChoice choice,
               QWidget* parent) {
    CPrintInfo info;
    info.direct = choice == PrintChoice::Direct;
    if (!view.OnPreparePrinting(info) || info.maxPage < info.minPage) return false;
    info.fromPage = info.minPage;
    info.toPage = info.maxPage;
    if (info.direct) {
        if (!printer.HasPrinter()) {
            prompts.Ask("There is no printer installed", {}, PromptIcon::Warning, PromptButtons::Ok);
            return false;
        }
    } else if (!ChoosePages(info, printer.Printer(), prompts, parent)) {
        return false;
    }
    info.fromPage = std::max(info.fromPage, info.minPage);
    info.toPage = std::min(info.toPage, info.maxPage);
    if (info.fromPage > info.toPage) return false;

    QPrinter& device = printer.Printer();
    QPainter painter;
    if (!painter.begin(&device)) {
        prompts.Ask("The printer could not start the job.", {}, PromptIcon::Warning, PromptButtons::Ok);
        return false;
    }
    view.OnBeginPrinting(info, device);
    // OnBeginPrinting may have lowered maxPage, so the range is clamped again: asking for 5..8
    // when the new layout has 6 pages prints 5..6.
    info.toPage = std::min(info.toPage, info.maxPage);
    if (info.fromPage > info.toPage) {
        // The paper chosen left none of the pages asked for.
        device.abort();
        return false;
    }
    // The painter's origin is the printable area's corner.
    info.drawRect = {0, 0, device.width(), device.height()};
    for (int page = info.fromPage; page <= info.toPage; ++page) {
        if (page > info.fromPage) device.newPage();
        info.currentPage = page;
        view.OnPrint(painter, info);
    }
    painter.end();
    return true;
}
