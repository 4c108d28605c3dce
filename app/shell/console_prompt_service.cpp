#include "console_prompt_service.h"

#include <QDialog>

PromptAnswer ConsolePromptService::Ask(const QString& text, const QString& caption, PromptIcon,
                                       PromptButtons buttons) {
    QString line = text;
    line.replace('\n', ' ');
    std::fprintf(out_, "tavrin: %s%s\n", caption.isEmpty() ? "" : (caption + ": ").toLocal8Bit().constData(),
                 line.toLocal8Bit().constData());
    std::fflush(out_);
    switch (buttons) {
        case PromptButtons::Ok: return PromptAnswer::Ok;
        case PromptButtons::YesNo: return PromptAnswer::No;
        case PromptButtons::OkCancel:
        case PromptButtons::YesNoCancel: break;
    }
    return PromptAnswer::Cancel;
}

int ConsolePromptService::RunModal(QDialog&) {
    return QDialog::Rejected;
}
