/*
 * Keeps its own numbered entries at the end of a menu and rebuilds them each time the menu is
 * about to show. It remembers every action it added, so a rebuild removes only those and leaves
 * the menu's other commands in place. The object is parented to the menu and goes with it. Each
 * entry and the dialog behind "More Windows..." check that their window still exists before
 * activating it.
 */
#include "window_list_menu.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>

#include "prompt_service.h"

WindowListMenu::WindowListMenu(QMenu& menu, QMdiArea& area, PromptService& prompts)
    : QObject(&menu), menu_(menu), area_(area), prompts_(prompts) {
    connect(&menu_, &QMenu::aboutToShow, this, [this] { Refresh(); });
}

QString WindowListMenu::ShownTitle(const QMdiSubWindow& window) {
    QString title = window.windowTitle();
    // The "[*]" mark becomes "*" for a modified window and vanishes otherwise: "Grid.net[*]" shows
    // as "Grid.net*" or "Grid.net".
    title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
    return title;
}

void WindowListMenu::Refresh() {
    // Deletes only the separator and entries made by the last Refresh, so the menu's own items
    // survive.
    for (QAction* action : added_) {
        menu_.removeAction(action);
        delete action;
    }
    added_.clear();
    const QList<QMdiSubWindow*> windows = area_.subWindowList();
    if (windows.isEmpty()) return;
    added_.push_back(menu_.addSeparator());
    QMdiSubWindow* active = area_.activeSubWindow();
    // With 12 windows, the first 9 are listed as &1 to &9 and "More Windows..." follows. With 9 or
    // fewer, every window is listed and nothing follows.
    for (int i = 0; i < windows.size() && i < kListedWindows; ++i) {
        QMdiSubWindow* window = windows[i];
        // An ampersand of the title is shown, not taken as a mnemonic.
        QString title = ShownTitle(*window);
        title.replace('&', QStringLiteral("&&"));
        // The number after "&" is the mnemonic; since i is at most 8, the keys are the digits 1 to
        // 9.
        QAction* action = menu_.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        action->setCheckable(true);
        action->setChecked(window == active);
        // The window pointer was captured when the menu was built, and that window may have closed
        // since, so it is looked up again before use.
        connect(action, &QAction::triggered, this, [this, window] {
            if (area_.subWindowList().contains(window)) area_.setActiveSubWindow(window);
        });
        added_.push_back(action);
    }
    if (windows.size() > kListedWindows) {
        QAction* more = menu_.addAction(QString::fromLatin1(kMoreWindows));
        connect(more, &QAction::triggered, this, [this] { ChooseFromAll(); });
        added_.push_back(more);
    }
}

bool WindowListMenu::ChooseFromAll() {
    const QList<QMdiSubWindow*> windows = area_.subWindowList();
    // Parented to the area's top-level window, so the dialog sits over the main window.
    QDialog dialog(area_.window());
    dialog.setWindowTitle(QStringLiteral("Select Window"));
    auto* list = new QListWidget(&dialog);
    for (QMdiSubWindow* window : windows) list->addItem(ShownTitle(*window));
    // indexOf gives -1 when no window is active, which leaves the list with no current row.
    list->setCurrentRow(static_cast<int>(windows.indexOf(area_.activeSubWindow())));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (prompts_.RunModal(dialog) != QDialog::Accepted) return false;
    // The row indexes the snapshot `windows` taken before the dialog ran, not the area's current
    // list.
    const int row = list->currentRow();
    // A window may have closed while the list was open.
    if (row < 0 || row >= windows.size() || !area_.subWindowList().contains(windows[row])) return false;
    area_.setActiveSubWindow(windows[row]);
    return true;
}
