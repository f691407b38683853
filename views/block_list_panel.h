#pragma once
// TShowSetup2: the scrolling list of block panels inside the setup panel, one
// TShowBlock for every block after the stripper in line order (a fitting
// constraint only while it is shown on the drawing), the blocks after a
// Faraday cup inactive. It stacks the panels, shows a vertical scroll bar when
// they do not fit and tells the setup panel (13298) how much room it has left.
// A list built before the line was last edited is built anew when a panel or
// the setup panel finds so (kCmBlockPanelLineEdited) and at its refresh.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/window.h"

namespace zefa {

class BLOCK;
class TShowBlock;

inline constexpr int kCmGrowBlockList = 13298;
inline constexpr int kBlockListScrollUnit = 10;

class TShowSetup2 : public ui::Window {
  Q_OBJECT

 public:
  explicit TShowSetup2(QWidget* parent);

  const std::vector<TShowBlock*>& Panels() const { return panels_; }
  // Client height less the panels' total height (negative when they overflow).
  int SpareHeight() const { return spare_; }

  // 26277: all panels anew.
  void Rebuild();
  // 26209: refreshes the panels; a block removed from the line or a line edited since the
  // list was built rebuilds the list instead.
  void Refresh();
  void ClearHighlights();

  void EvSize(ui::Size client) override;
  void EvMouseMove(unsigned flags, ui::Point point) override;
  void EvVScroll(ui::ScrollCode code, int thumbPosition) override;

 private:
  void Build();
  void Layout();
  void PlacePanels();

  std::vector<TShowBlock*> panels_;
  std::uint64_t builtOn_ = 0;  // the line generation the panels were built on
  int spare_ = 0;
  int total_ = 0;
  int position_ = 0;
  int range_ = 0;
  int page_ = 0;
  bool setUp_ = false;
};

}  // namespace zefa
