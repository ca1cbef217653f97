#pragma once

#include <QString>

#include <functional>

class QTableView;

namespace qv::platform {

// A list's column layout (order, widths, hidden columns) kept in a file of
// the program's Ayarlar folder by name ("CariListe"), so the list opens the
// way the user left it. Columns are known by their captions; a caption the
// file does not name keeps its place after the named ones, and a name the
// grid no longer has is skipped.

// Writes the layout; false when the name is not a plain file name or the
// file cannot be written (the list closes all the same).
bool storeGridLayout(const QTableView& view, const QString& name);
// Applies a stored layout; false when there is none or it cannot be read, in
// which case the grid stays as it was built.
bool restoreGridLayout(QTableView& view, const QString& name);
// The file a layout is kept in.
QString gridLayoutPath(const QString& name);

// Whether Shift is held at this moment: a list opened or closed with Shift
// held leaves its stored layout alone.
bool shiftHeld();
// Tests answer shiftHeld() from here; an empty function reads the keyboard.
void setShiftHeldSource(std::function<bool()> source);

} // namespace qv::platform
