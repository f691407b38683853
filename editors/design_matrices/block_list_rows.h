#pragma once
// What the block lists (spectrometer design, fast optics table, charge-state
// list) share: their colours, the first column of a row, the name rule of the
// selected block and its setting charge state typed in a cell.

#include <string>

#include "foundation/quantity_ranges.h"

class QTreeWidget;

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

class Dialog;

// The controls the name rule works on in both lists.
inline constexpr int kListBlockNameCell = 106;
inline constexpr int kListAutomaticNameBox = 154;

struct RowLook {
  std::string text;
  int picture;
};

// Dark violet text on pale blue.
void ColourBlockList(QTreeWidget& list);
// The block's keyword (or the drift's own word) and the number of its picture.
RowLook RowKeyword(BLOCK& block);
// Checked "automatic" box: the name cell is read-only and the block gets its
// default label back; unchecked: the cell's first 49 characters become the
// user's label.
void ApplyNameRule(Dialog& dialog, BLOCK& block);
// The setting charge state Z - Q of a field element, kept within 0..Z-1 of
// the setting nucleus.
void SetClampedChargeChange(BLOCK& block, int chargeChange);
// The charge changes a field element takes: 0..Z-1 of the setting nucleus.
QuantityRange ChargeChangeRange();

}  // namespace zefa::ui
