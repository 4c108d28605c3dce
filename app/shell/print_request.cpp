/*
 * Handles a print request from the command line: it checks the file name and, for PrintTo, the
 * printer, opens the document, finds its window and prints that view directly, returning false
 * after each failure.
 */
#include <QDir>

#include "child_frame.h"
#include "command_line.h"
#include "main_frame.h"
#include "print_job.h"
#include "prompt_service.h"
#include "tavrin_app.h"
#include "view_base.h"

bool CTavrinApp::ProcessPrintRequest(const CommandLineInfo& commandLine) {
    auto refuse = [this](const QString& text) {
        prompts_.Ask(text, {}, PromptIcon::Error, PromptButtons::Ok);
        return false;
    };
    if (commandLine.fileName.isEmpty()) return refuse("Name the document to print.");
    if (commandLine.request == CommandLineInfo::Request::PrintTo &&
        !printer_.SelectPrinter(commandLine.printerName))
        return refuse("There is no printer named \"" + commandLine.printerName + "\".");
    // A document that cannot be opened has said why.
    CDocument* document = OpenDocumentFile(commandLine.fileName, false);
    if (document == nullptr) return false;
    CChildFrame* frame = nullptr;
    // Several windows may show the document; the last one listed wins.
    for (CChildFrame* shown : mainFrame_->ChildFrames())
        if (shown->View().GetDocument() == document) frame = shown;
    // A missing window and a view without printing support both end in the same refusal.
    auto* printable = frame != nullptr ? dynamic_cast<IPrintableView*>(&frame->View()) : nullptr;
    if (printable == nullptr)
        return refuse("Documents of this kind cannot be printed:\n" + QDir::toNativeSeparators(commandLine.fileName));
    return PrintView(*printable, printer_, prompts_, PrintChoice::Direct, frame);
}
