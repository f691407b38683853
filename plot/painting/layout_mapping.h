#pragma once
// The plot window's layout space: 1000 units across and 1000 up (y upward)
// over a client rectangle; plot frames are given in it. A plot's own space
// spans its frame 0..10000 both ways (y upward).

#include "platform/ui/dc.h"
#include "plot/plot_content.h"

namespace zefa {

inline constexpr int kLayoutSpace = 1000;

// Maps the layout space onto the device rectangle (left, top, width, height).
void MapLayoutSpace(ui::DC& dc, const ui::Rect& client);

// Maps the plot space onto the device rectangle of the frame, given in the
// DC's present logical units.
void MapPlotSpace(ui::DC& dc, const PlotRect& frame);

// Saves the DC's mapping and restores it when it ends.
class MappingKeeper {
 public:
  explicit MappingKeeper(ui::DC& dc);
  ~MappingKeeper();
  MappingKeeper(const MappingKeeper&) = delete;
  MappingKeeper& operator=(const MappingKeeper&) = delete;

 private:
  ui::DC& dc_;
  ui::MapMode mode_;
  ui::Point windowOrg_;
  ui::Size windowExt_;
  ui::Point viewportOrg_;
  ui::Size viewportExt_;
};

}  // namespace zefa
