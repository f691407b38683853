#pragma once
// The per-block items of the plot and Monte Carlo sub-menus: one item for each
// block of the line behind the stripper (Fit blocks left out), kept in 494
// slots. The item of slot s carries the ids PlotMenuItemId(i, s) of the eleven
// families. A derived class puts the items into real menus through the two
// hooks; this class alone keeps the slots and the insert position.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/plot_menu_ids.h"

namespace zefa {

class BLOCK;

struct TDynamicPlotMenuAttr {
  std::string Text;   // "<label> selection plot"
  std::string Label;  // the block's label
  int Id;             // the base id PlotMenuItemId(0, slot)
  bool Enabled;       // the block is enabled and no enabled Faraday cup stands before it
  BLOCK* Block;       // not owned

  bool IsEnabled() const { return Enabled; }
};

class PlotMenuItems {
 public:
  // The menu position of the first block item, behind Target and Stripper.
  static constexpr int kFirstInsertPos = 2;

  PlotMenuItems() = default;
  PlotMenuItems(const PlotMenuItems&) = delete;
  PlotMenuItems& operator=(const PlotMenuItems&) = delete;
  virtual ~PlotMenuItems() = default;

  // Removes every item and creates one for each block behind the stripper, in
  // line order; stops at the first block that finds no free slot.
  void RebuildPlotMenu();
  // Puts the block into the first free slot and its items at PlotMenuInsertPos,
  // which moves on by one. Without a free slot: "Number not in range", false.
  bool AddPlotMenuItem(BLOCK* block);
  // Empties the slot and takes its items out of the menus. An empty slot:
  // "Menu item not defined", nothing removed.
  void RemovePlotMenuItem(int slot);
  // The first empty slot whose base id lies in firstId..lastId; -1 when none.
  int FindFreePlotSlot(int firstId, int lastId) const;

  // The item of the slot; null for an empty slot or one outside 0..493.
  const TDynamicPlotMenuAttr* Item(int slot) const;
  int PlotMenuInsertPos() const { return insertPos_; }
  // For a per-block id, whether its item is enabled (false for an empty slot);
  // nothing for any other id.
  std::optional<bool> ItemEnabled(int id) const;

 protected:
  // The item of the slot has been created; its menu items go to `position`.
  virtual void InsertMenuItems(const TDynamicPlotMenuAttr& /*item*/, int /*slot*/,
                               int /*position*/) {}
  // The item of the slot is about to be deleted; its menu items go.
  virtual void DeleteMenuItems(int /*slot*/) {}

 private:
  std::array<std::unique_ptr<TDynamicPlotMenuAttr>, kPlotMenuSlotCount> items_;
  int insertPos_ = kFirstInsertPos;
};

}  // namespace zefa
