#pragma once
// The rows and cells of the fast optics table: one row per enabled optical
// block up to the first enabled Faraday cup after the stripper, fourteen
// columns of its main optical settings. Computing a cell never changes a
// block's settings.

#include <string>
#include <vector>

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

inline constexpr int kFastTableColumns = 14;

// The blocks of the rows, in line order.
std::vector<BLOCK*> FastTableBlocks();
// The text of column 1..13 of a block's row (column 0 is the row's look).
std::string FastTableCell(BLOCK& block, int column);
// An ellipse shape used in one plane only becomes a rectangle (angular
// acceptance, apertures and slits alike).
void RepairSingleEllipses(BLOCK& block);

}  // namespace zefa::ui
