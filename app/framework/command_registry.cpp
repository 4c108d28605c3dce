/*
 * Creates one action per command on the main window and sends each trigger along the road's
 * targets, stopping at the first that handles it; after every command all actions are refreshed
 * from the road. Keys are kept twice: the key each command was added with, and the extra keys the
 * active window's kind gave through SetWindowKeys.
 */
#include "command_registry.h"

#include <QAction>
#include <QWidget>

CommandRegistry::CommandRegistry(QWidget& window, Road road) : window_(window), road_(std::move(road)) {}

QAction* CommandRegistry::Add(int id, const QString& text, const QKeySequence& key, bool checkable) {
    auto* action = new QAction(text, &window_);
    action->setShortcut(key);
    // Only a non-empty key is remembered, so a command added without one goes back to no shortcut
    // when window keys change.
    if (!key.isEmpty()) ownKeys_[id] = {key};
    action->setCheckable(checkable);
    action->setData(id);
    window_.addAction(action);
    QObject::connect(action, &QAction::triggered, &window_, [this, id] { Execute(id); });
    actions_[id] = action;
    return action;
}

QAction* CommandRegistry::Find(int id) const {
    auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

bool CommandRegistry::Execute(int id) {
    bool handled = false;
    for (CCmdTarget* target : road_()) {
        if (target != nullptr && target->Execute(id)) {
            handled = true;
            break;
        }
    }
    // Refreshes even when nobody handled the command, since a handler's work can change which
    // commands are enabled.
    UpdateAll();
    return handled;
}

void CommandRegistry::SetWindowKeys(std::span<const KeyBinding> keys) {
    // Back to their own keys first, then the new kind's keys added.
    std::map<int, QList<QKeySequence>> shortcuts;
    for (int id : windowKeyed_) shortcuts[id] = ownKeys_[id];
    windowKeyed_.clear();
    for (const KeyBinding& binding : keys) {
        if (!actions_.contains(binding.id)) continue;
        // The first binding for an id starts from its own keys and later ones append; own Ctrl+X
        // plus two bindings gives three shortcuts.
        if (windowKeyed_.insert(binding.id).second) shortcuts[binding.id] = ownKeys_[binding.id];
        shortcuts[binding.id].append(binding.key);
    }
    for (const auto& [id, shortcut] : shortcuts) actions_[id]->setShortcuts(shortcut);
}

CmdUI CommandRegistry::StateOf(int id) const {
    CmdUI ui;
    ui.id = id;
    for (CCmdTarget* target : road_()) {
        if (target != nullptr && target->Update(ui)) return ui;
    }
    // No target on the road handles it, so the command is disabled and unchecked.
    ui.enabled = false;
    return ui;
}

void CommandRegistry::UpdateAll() {
    for (auto& [id, action] : actions_) {
        CmdUI ui = StateOf(id);
        action->setEnabled(ui.enabled);
        if (action->isCheckable()) action->setChecked(ui.checked);
    }
}
