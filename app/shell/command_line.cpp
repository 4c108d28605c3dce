#include "command_line.h"

CommandLineInfo CommandLineInfo::Parse(const QStringList& arguments) {
    CommandLineInfo info;
    for (const QString& argument : arguments) {
        bool isSwitch = argument.size() > 1 && argument.startsWith('-');
        if (isSwitch) {
            const QString name = argument.mid(1).toLower();
            if (name == "nosplash") info.showSplash = false;
            if (name == "p") info.request = Request::Print;
            if (name == "pt") info.request = Request::PrintTo;
        } else if (info.fileName.isEmpty()) {
            info.fileName = argument;
        } else if (info.request == Request::PrintTo && info.printerName.isEmpty()) {
            info.printerName = argument;
        }
    }
    if (info.IsPrintRequest()) info.showSplash = false;
    return info;
}
