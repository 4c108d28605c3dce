#pragma once

#include <vector>

#include <QObject>
#include <QString>

class PromptService;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The end of the Window menu: the open document windows by title, the
// first nine numbered, the active one checked, then "More Windows..." when
// there are more, which offers all of them in a list. Choosing a window
// activates it. The list is made anew each time the menu opens.
class WindowListMenu : public QObject {
public:
    static constexpr int kListedWindows = 9;
    static constexpr const char* kMoreWindows = "&More Windows...";

    WindowListMenu(QMenu& menu, QMdiArea& area, PromptService& prompts);

    // The window's title as its title bar shows it: "*" for a modified
    // document in place of the "[*]" mark.
    static QString ShownTitle(const QMdiSubWindow& window);

    void Refresh();
    // "More Windows...": the list of every window; true when one was chosen.
    bool ChooseFromAll();

private:
    QMenu& menu_;
    QMdiArea& area_;
    PromptService& prompts_;
    std::vector<QAction*> added_;
};
