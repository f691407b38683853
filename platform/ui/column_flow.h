#pragma once
// Regrouping of a dialog layout taller than the room it may take: the rows
// above its last row (the buttons) flow into side-by-side columns.

#include <QSize>

class QDialog;

namespace zefa::ui {

// When the dialog's layout (a vertical box) is taller than room, moves all but
// its last row into balanced columns, top to bottom and then left to right,
// as few as make it fit. A row that is a plain box layout (no frame of its own)
// taller than the room gives its own rows to the flow; a widget is never split.
// Changes nothing when no such columns fit room.
void FlowIntoColumns(QDialog& dialog, QSize room);

}  // namespace zefa::ui
