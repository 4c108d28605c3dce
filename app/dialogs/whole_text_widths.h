#pragma once

#include <span>

#include <QString>

#include "whole_field_width.h"

class QTableView;

// Widths, in pixels, that show texts whole in the fonts their controls draw
// with, so that a larger font or a higher screen scale widens a control
// rather than cutting its text short with an ellipsis.

// What the style's own item delegate leaves of a cell of `table` around its
// text: the text's margins, the grid line and, in a column of check boxes,
// the box's room.
int StandardCellInset(const QTableView& table, bool checkBoxes = false);

// The width of `column` that shows its heading and the given texts whole, a
// cell leaving `cellInset` pixels around its text.
int ColumnWidthToShowWhole(const QTableView& table, int column, std::span<const QString> texts, int cellInset);
