#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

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

// While the application object connects to the display, the toolkit's
// complaints are held back: when the display cannot be reached it would
// print several lines and abort, where one line says it. Once connected,
// what was held is printed as it would have been.
class DisplayConnectionWatch {
public:
    DisplayConnectionWatch() { previous_ = qInstallMessageHandler(&DisplayConnectionWatch::Hold); }
    ~DisplayConnectionWatch() {
        qInstallMessageHandler(previous_);
        for (const Held& message : held_) {
            const QMessageLogContext context(message.file, message.line, message.function, message.category);
            qt_message_output(message.type, context, message.text);
        }
        held_.clear();
    }
    DisplayConnectionWatch(const DisplayConnectionWatch&) = delete;
    DisplayConnectionWatch& operator=(const DisplayConnectionWatch&) = delete;

private:
    // The context's texts are the program's own constants.
    struct Held {
        QtMsgType type;
        const char* file;
        int line;
        const char* function;
        const char* category;
        QString text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type != QtFatalMsg) {
            held_.push_back({type, context.file, context.line, context.function, context.category, text});
            return;
        }
        // The toolkit's first complaint names the cause (the display it
        // could not connect to, a platform it could not load).
        const QString reason = held_.empty() ? text.section('\n', 0, 0) : held_.front().text.section('\n', 0, 0);
        std::fprintf(stderr, "tavrin: cannot show its windows (%s); start it from a desktop session or under "
                             "xvfb-run.\n", reason.toLocal8Bit().constData());
        std::fflush(stderr);
        // The toolkit would abort; nothing of the program has started yet.
        std::_Exit(1);
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Held> held_;
};

// The application object, connected to the display.
std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv) {
    DisplayConnectionWatch watch;
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "tavrin: no display to show its windows on (DISPLAY is not set); "
                             "start it from a desktop session or under xvfb-run.\n");
        return 1;
    }
    const std::unique_ptr<QApplication> application = ConnectToDisplay(argc, argv);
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
    return application->exec();
}
