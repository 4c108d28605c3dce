// The network view's tools, cursors and context menu.
#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "diagram_area.h"
#include "network_tools.h"
#include "prompt_service.h"
#include "tavrin_app.h"
#include "tavrin_doc.h"
#include "tavrin_view.h"

// At global scope: the images live in the program's static library, and
// nothing but this call pulls them in.
static void RegisterCursorImages() {
    // The lambda runs only on the first call, because a function-local static is initialised once,
    // so the resource is registered once however many cursors are loaded.
    static const bool registered = [] {
        Q_INIT_RESOURCE(cursors);
        return true;
    }();
    (void)registered;
}

namespace {

// Shown by both OnTool and OnNodeMover when a tool is chosen outside edit mode.
constexpr const char* kEditModeNeeded =
    "Switch to Edit Mode to change the one-line diagram.\nUse menu opption Format->Edit Mode or corresponding "
    "toolbar button!";
constexpr const char* kNodeMoverNeedsElement =
    "This tool requires an element selected with free nodes!\nPlease select an element and then use this tool!";

// One row per context-menu entry: the command number the menu triggers, its label, and the edit
// event that RegisterCommands sends for it.
struct ContextItem {
    int command;
    const char* text;
    int event;
};
// The element's context menu; a remote copy, or a diagram outside edit
// mode, offers only what does not change the drawing.
constexpr ContextItem kContextItems[] = {
    {CTavrinView::kSwitchOnOff, "ON/OFF", EditEvent::Switch},
    {CTavrinView::kDisconnect, "Disconnect", EditEvent::Disconnect},
    {CTavrinView::kDeleteElement, "&Delete", EditEvent::DeleteCurrent},
    {CTavrinView::kElementProperties, "&Properties ...", EditEvent::Properties},
    {CTavrinView::kFillAndFont, "Font, Line and Color Fill ...", EditEvent::FillAndFont},
};
// In restricted mode OpenContextMenu skips every row whose command is not listed here; the rows
// that remain keep their kContextItems order.
constexpr int kRestrictedItems[] = {CTavrinView::kSwitchOnOff, CTavrinView::kElementProperties};

// The tool cursors point with the centre of their cross; the selection
// arrow with its tip.
QCursor LoadCursor(int id) {
    RegisterCursorImages();
    // The resource path is built from the cursor number: id 3 gives ":/cursors/cursor_3.svg".
    QSvgRenderer image(QStringLiteral(":/cursors/cursor_%1.svg").arg(id));
    // An image that is missing or unreadable falls back to the system cross cursor, so the tool
    // still gets a usable pointer.
    if (!image.isValid()) return QCursor(Qt::CrossCursor);
    // The SVG is rendered over the whole 32 by 32 pixmap, and the transparent fill keeps the area
    // outside the drawing see-through.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    image.render(&painter);
    // The painter is ended before the pixmap goes into QCursor, so the drawing is complete when
    // the cursor is made.
    painter.end();
    return id == ToolCursor::Selection ? QCursor(pixmap, 1, 1) : QCursor(pixmap, 8, 8);
}

}  // namespace

// Each network tool gets a handler and an update handler. The node mover is routed to OnNodeMover,
// and every other tool to OnTool.
void CTavrinView::RegisterCommands() {
    for (const NetworkTool& tool : NetworkTools()) {
        const int command = tool.command;
        OnCommand(
            command, [this, command] { command == Command::ToolNodeMover ? OnNodeMover() : OnTool(command); },
            [this, command](CmdUI& ui) {
                // Only the command in toolCommand_ shows as checked, so at most one tool button is
                // checked at a time, and all of them are disabled on a remote document.
                ui.SetCheck(toolCommand_ == command);
                ui.Enable(!IsRemote());
            });
    }
    // Each context entry only sends its edit event with an empty argument. The menu reaches these
    // handlers through Execute with the same command numbers.
    for (const ContextItem& item : kContextItems) {
        const int event = item.event;
        OnCommand(item.command, [this, event] { SendEvent(event, {}); });
    }
    RegisterMenuCommands();
    RegisterOutputCommands();
    RegisterStudyCommands();
}

// Outside edit mode the user is told, and the current tool and cursor stay as they are, because
// the check comes before any state changes.
void CTavrinView::OnTool(int command) {
    CTavrinDoc* document = GetDocument();
    const NetworkTool* tool = FindNetworkTool(command);
    // A command with no matching tool, or a view with no document, does nothing.
    if (document == nullptr || tool == nullptr) return;
    if (!editMode_) {
        document->Application().Prompts().Ask(kEditModeNeeded, {}, PromptIcon::Information, PromptButtons::Ok);
        return;
    }
    document->SetTool(tool->code);
    toolCommand_ = command;
    IModel* model = document->GetModel();
    // The cursor image is chosen together with the diagram's background colour. White is used when
    // no model is loaded.
    UseCursor(CursorOfTool(*tool, model != nullptr ? model->GetBackgroundColor() : kWhite));
}

// Works as a toggle. The first press, when the model has an element with free nodes, enters node
// moving. A second press, or a first press with no such element, returns to the selection tool.
void CTavrinView::OnNodeMover() {
    CTavrinDoc* document = GetDocument();
    IModel* model = document != nullptr ? document->GetModel() : nullptr;
    if (model == nullptr) return;
    if (!editMode_) {
        document->Application().Prompts().Ask(kEditModeNeeded, {}, PromptIcon::Information, PromptButtons::Ok);
        return;
    }
    IElement* element = nullptr;
    // GetNodeEditElement is used here only as a test; the element it fills is not read.
    if (toolCommand_ != Command::ToolNodeMover && model->GetNodeEditElement(element)) {
        document->SetTool(EditTool::MoveNodes);
        toolCommand_ = Command::ToolNodeMover;
        UseCursor(ToolCursor::NodeMover);
        return;
    }
    // The prompt appears only when entering fails. Leaving the node mover, with toolCommand_
    // already ToolNodeMover, goes straight to Selection with no message.
    if (toolCommand_ != Command::ToolNodeMover)
        document->Application().Prompts().Ask(kNodeMoverNeedsElement, "Node mover", PromptIcon::Information,
                                              PromptButtons::Ok);
    document->SetTool(EditTool::Selection);
    toolCommand_ = Command::ToolSelection;
    UseCursor(ToolCursor::Selection);
}

// The cursor number is kept in cursorId_, and the image is loaded anew on every call.
void CTavrinView::UseCursor(int id) {
    cursorId_ = id;
    area_->viewport()->setCursor(LoadCursor(id));
}

void CTavrinView::OpenContextMenu(IElement*, bool restricted) {
    // The menu is parented to the view and deleted when it closes. Because popup does not block,
    // this method returns before any choice is made.
    auto* menu = new QMenu(restricted ? QStringLiteral("PropertiesRemote") : QStringLiteral("Properties"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ContextItem& item : kContextItems) {
        if (restricted && std::find(std::begin(kRestrictedItems), std::end(kRestrictedItems), item.command) ==
                              std::end(kRestrictedItems))
            continue;
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        // The command number is carried both in the action's data and in the lambda, which hands
        // it to Execute when the entry is chosen.
        action->setData(item.command);
        const int command = item.command;
        QObject::connect(action, &QAction::triggered, this, [this, command] { Execute(command); });
    }
    // The menu opens at contextMenuAt_, which has to be set before this call.
    menu->popup(contextMenuAt_);
}
