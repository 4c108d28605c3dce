#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: a document to open (the first argument
// that is not a switch), or to print ("-p <document>" on the default
// printer, "-pt <document> <printer>" on the printer named), and whether
// the splash window is shown (unless "-nosplash" is given; never for a print
// request). Switches start with '-', as paths may start with '/'; case is
// ignored in them, and other switches are ignored.
struct CommandLineInfo {
    enum class Request { Open, Print, PrintTo };

    Request request = Request::Open;
    QString fileName;
    QString printerName;  // for PrintTo
    bool showSplash = true;

    bool IsPrintRequest() const { return request != Request::Open; }

    // The arguments after the program's name.
    static CommandLineInfo Parse(const QStringList& arguments);
};
