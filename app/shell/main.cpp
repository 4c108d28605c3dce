#include <cstdio>

#include <QApplication>

#include "command_line.h"
#include "console_prompt_service.h"
#include "main_frame.h"
#include "qt_prompt_service.h"
#include "tavrin_app.h"

namespace {

// Qt would end the program with a long complaint about platform plugins;
// one line says what is wrong.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "tavrin: no display to show its windows on (DISPLAY is not set); "
                             "start it from a desktop session or under xvfb-run.\n");
        return 1;
    }
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // A print request shows no window: what it has to say goes to the
    // standard error, and it ends once printed.
    QtPromptService windowPrompts;
    ConsolePromptService consolePrompts;
    const bool printRequest = CommandLineInfo::Parse(arguments).IsPrintRequest();
    PromptService& prompts = printRequest ? static_cast<PromptService&>(consolePrompts) : windowPrompts;
    CTavrinApp tavrin(prompts);
    if (!tavrin.InitInstance(arguments)) return 1;
    if (tavrin.WasPrintRequest()) return 0;
    windowPrompts.SetParent(tavrin.MainFrame());
    return application.exec();
}
