/*
 * Keeps the slot table behind the per-block menu items and tells a derived class, through two
 * hooks, when to put items into menus or take them out. One slot serves all families, so label and
 * enabled state are held once. Both are read from the block when the item is created, and a later
 * change shows only after a rebuild.
 */
#include "app/plot_menu_items.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "platform/system/user_channel.h"

namespace zefa {

void PlotMenuItems::RebuildPlotMenu() {
  // Each removal moves the insert position back by one, so emptying all slots brings it back to
  // kFirstInsertPos before the new items go in.
  for (int slot = 0; slot < kPlotMenuSlotCount; ++slot)
    if (items_[slot]) RemovePlotMenuItem(slot);
  if (!gStripperBlock) return;
  for (BLOCK* b = gStripperBlock->NextNotFit(); b; b = b->NextNotFit())
    if (!AddPlotMenuItem(b)) return;
}

bool PlotMenuItems::AddPlotMenuItem(BLOCK* block) {
  const int slot =
      FindFreePlotSlot(PlotMenuItemId(0, 0), PlotMenuItemId(0, kPlotMenuSlotCount - 1));
  if (slot < 0) {
    User().MessageBox("Number not in range", "Error", mb::kOk | mb::kIconError);
    return false;
  }
  const std::string& label = block->GetLabel();
  items_[slot] = std::make_unique<TDynamicPlotMenuAttr>(TDynamicPlotMenuAttr{
      label + " selection plot", label, PlotMenuItemId(0, slot),
      block->IsEnabled() && !FaradayCupUpstream(block), block});
  InsertMenuItems(*items_[slot], slot, insertPos_);
  ++insertPos_;
  return true;
}

void PlotMenuItems::RemovePlotMenuItem(int slot) {
  if (!Item(slot)) {
    User().MessageBox("Menu item not defined", "Error", mb::kOk);
    return;
  }
  // The hook must run before the reset, while Item(slot) still finds the item.
  DeleteMenuItems(slot);
  items_[slot].reset();
  --insertPos_;
}

int PlotMenuItems::FindFreePlotSlot(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id) {
    const int slot = id - PlotMenuItemId(0, 0);
    if (slot >= 0 && slot < kPlotMenuSlotCount && !items_[slot]) return slot;
  }
  return -1;
}

const TDynamicPlotMenuAttr* PlotMenuItems::Item(int slot) const {
  return slot >= 0 && slot < kPlotMenuSlotCount ? items_[slot].get() : nullptr;
}

std::optional<bool> PlotMenuItems::ItemEnabled(int id) const {
  const std::optional<PlotMenuItemRef> ref = DecodePlotMenuId(id);
  if (!ref) return std::nullopt;
  // The family plays no part: id 41308 is 36303 + 500 * 10 + 5, so it asks for slot 5 just as id
  // 36308 does.
  const TDynamicPlotMenuAttr* item = Item(ref->slot);
  return item && item->IsEnabled();
}

}  // namespace zefa
