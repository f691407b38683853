/*
 * Shows the line drawing in a window and turns mouse events into block dialogs. A resize rebuilds
 * the background and refits, a paint draws the chain and so renews the hit rectangles, and mouse
 * moves compare those with the pointer to set hover flags. Clicks act only on blocks that are
 * already flagged, so they depend on the move events before them.
 */
#include "views/scheme_window.h"

#include <algorithm>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "documents/experiment_writer.h"
#include "views/block_dialog_opener.h"
#include "views/dialog_flags.h"
#include "foundation/mechanisms.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "settings/program_options.h"
#include "settings/scheme_options.h"
#include "views/bevelled_panel.h"
#include "views/dialog_registry.h"

namespace zefa {

namespace {

constexpr int kBevel = 4;

// The kinds hovered over their whole drawing; the others over a small square at its centre.
bool HoveredWhole(int kind) {
  return kind == kDipoleBlock || kind == kCompDipBlock || kind == kElecDipBlock || kind == kGasFSBlock ||
         kind == kShiftBlock;
}

// For the other kinds the area reaches 2 pixels either way from the centre, clipped to the
// rectangle: 10 to 20 gives 13 to 17.
bool InHoverArea(const BLOCK& b, const ui::Rect& hit, ui::Point p) {
  if (HoveredWhole(b.GetKind())) return hit.Contains(p);
  const double cx = (hit.left + hit.right) / 2.0, cy = (hit.top + hit.bottom) / 2.0;
  int left = static_cast<int>(std::max(cx - 2, double(hit.left)));
  int right = static_cast<int>(std::min(cx + 2, double(hit.right)));
  int top = static_cast<int>(std::max(cy - 2, double(hit.top)));
  int bottom = static_cast<int>(std::min(cy + 2, double(hit.bottom)));
  // Keeps at least one pixel, even for an empty rectangle; this is why the click handlers also ask
  // whether the hit contains the point.
  if (left == right) ++right;
  if (top == bottom) ++bottom;
  return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

}  // namespace

TScheme::TScheme(QWidget* parent) : ui::Window(parent) {
  setGeometry(400, 300, 232, 139);
  // Without tracking, Qt reports moves only while a button is held, and no block would light up.
  setMouseTracking(true);
  drawing_.PlaceAtMargin(gSchemeOptions.margin);
  OnCommand(kCmRefreshScheme, [this] { Refit(); });
}

void TScheme::Refit() {
  const ui::Rect client = ClientRect();
  drawing_.Fit({client.Width(), client.Height()});
  Invalidate(true);
}

void TScheme::Paint(ui::DC& dc, bool, const ui::Rect&) {
  if (!background_.isNull()) dc.StretchImage(background_, {0, 0, background_.width(), background_.height()});
  drawing_.Draw(dc);
}

void TScheme::EvSize(ui::Size client) {
  // An empty client area gives nothing to fit to, so the last fit stays.
  if (client.cx <= 0 || client.cy <= 0) return;
  background_ = BevelledPanel({client.cx, client.cy},
                              gSchemeOptions.background == 1 ? QColor(Qt::black) : QColor(214, 214, 214), kBevel);
  Refit();
}

void TScheme::InvalidateBlock(const BLOCK* block) { InvalidateRect(drawing_.Mark(block).hit, true); }

void TScheme::EvMouseMove(unsigned, ui::Point point) {
  bool taken = false;
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabled()) {
    SchemeMark& mark = drawing_.Mark(b);
    if (taken) {
      if (mark.hover) {
        mark.hover = false;
        InvalidateBlock(b);
      }
      continue;
    }
    const bool inside = InHoverArea(*b, mark.hit, point);
    if (inside != mark.hover) {
      mark.hover = inside;
      InvalidateBlock(b);
      // Only a block that gains the hover in this move ends the search; blocks after it then lose
      // theirs.
      taken = inside;
    }
  }
}

void TScheme::EvLButtonDown(unsigned, ui::Point point) {
  BLOCK* block = nullptr;
  // Where blocks overlap, the first in line order wins.
  for (BLOCK* b = gFirstBlock; b != nullptr && block == nullptr; b = b->NextEnabled())
    if (drawing_.Mark(b).hover && drawing_.Mark(b).hit.Contains(point)) block = b;
  if (block == nullptr) return;
  const int kind = block->GetKind();
  if (kind == kTargetBlock || kind == kStripperBlock) {
    if (gOptions->MainMechanism == kIsolMethod) return;
    // Target and stripper report acceptance through this flag instead of the dialog's result, so
    // it has to be cleared first.
    ui::gMaterialDialogAccepted = false;
    ui::OpenBlockDialog(this, *block);
    if (ui::gMaterialDialogAccepted) AfterBlockDialog();
    return;
  }
  // Comparing the settings as text lets an OK without changes keep the calculations.
  const std::string before = LineSettingsText();
  if (ui::OpenBlockDialog(this, *block) == kIdOk && LineSettingsText() != before) AfterBlockDialog();
}

void TScheme::EvRButtonDown(unsigned, ui::Point point) {
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabled()) {
    if (!drawing_.Mark(b).hover || !drawing_.Mark(b).hit.Contains(point)) continue;
    if (ui::RunRegisteredBlockDialog(ui::kAcceptancesDialog, this, *b) != kIdOk) continue;
    ui::Post(ui::gMainWindowTarget, kCmResetCalculation);
    Invalidate(true);
  }
}

void TScheme::AfterBlockDialog() {
  ui::Post(ui::gMainWindowTarget, kCmClearCalculations);
  Refit();
}

}  // namespace zefa
