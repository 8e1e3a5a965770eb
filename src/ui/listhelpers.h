#pragma once

class QAbstractItemView;
class QComboBox;
class QTreeView;
class QWidget;

// Light green and white, one row high each.
inline constexpr unsigned StripeGreen = 0xE7F8ED; // RGB(231, 248, 237)

// Sizes every column to fit both its contents and its header.
void AutoSizeListColumns(QTreeView *list);
// Narrows a column to at most `share` of the list's visible width (a column
// already narrower keeps its width).
void CapColumnWidth(QTreeView *list, int column, double share);
// Alternating row colours in the two stripe colours.
void PaintListStripes(QAbstractItemView *list, bool extraSpace = false, int rowHeight = 0);
// Widens the drop-down list to its longest item (capped at the screen edge).
void FitComboDropWidth(QComboBox *combo);
// True while the control exists.
bool ControlExists(const QWidget *control);
