#pragma once

class QLineEdit;

// The width, in pixels, of a one-line field that shows its text whole in
// the font it draws with, so that a larger font or a higher screen scale
// widens the field rather than hiding the start of its text.
int FieldWidthToShowWhole(const QLineEdit& field);
