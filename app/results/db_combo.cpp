/*
 * Wraps a QComboBox whose entries are Windows-1250 texts with integer IDs in the user data role,
 * held to a width of 32 characters.
 */
#include "db_combo.h"

#include <QAbstractItemView>

#include "windows_1250.h"

namespace {

constexpr int kShownCharacters = 32;

}  // namespace

CDBCombo::CDBCombo(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kShownCharacters);
    view()->setTextElideMode(Qt::ElideRight);
}

bool CDBCombo::SelectByItemData(int id) {
    const int index = findData(id);
    if (index < 0) return false;
    setCurrentIndex(index);
    return true;
}

bool CDBCombo::GetSelectedItemData(int& id) const {
    if (currentIndex() < 0) return false;
    // An entry given no ID reads as 0 here.
    id = currentData().toInt();
    return true;
}

int CDBCombo::AddString(std::string_view text) {
    const int selected = currentIndex();
    const QString shown = FromWindows1250(text);
    addItem(shown);
    // The full text is also the tip, since the box and list cut it short.
    setItemData(count() - 1, shown, Qt::ToolTipRole);
    setCurrentIndex(selected);  // Qt would select the first entry added
    return count() - 1;
}
