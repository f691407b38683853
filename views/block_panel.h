#pragma once
// TShowBlock: the small panel that shows one block of the line in the setup
// panel and its block list: a glyph button with the block's picture and label,
// three short lines of the block's main settings (block_panel_texts.h), and a
// slit indicator per plane whose slits are in use. A click opens the block's
// dialog, the slit indicator or a right click its acceptances; the Faraday
// cup's panel has a check box that switches the cup on and off. A panel of a
// block after a Faraday cup is grey and ignores clicks. After the line was
// edited (a block linked in, unlinked or moved) the panel takes the block now at
// its block's place, never reading the old pointer, and tells its parent, which
// builds its panels anew (kCmBlockPanelLineEdited); a panel whose place is empty
// shows and does nothing.

#include <QCheckBox>

#include "beamline/line_copy.h"
#include "platform/ui/colour.h"
#include "platform/ui/window.h"
#include "views/block_panel_texts.h"

namespace zefa {

class BLOCK;
class TMyGlyphButton;

// Commands of the panel's controls and of its parent panels.
inline constexpr int kCmBlockPanelButton = 13203;
inline constexpr int kCmBlockPanelCup = 13204;
// Posted by a panel to its parent when it found the line edited since it was built.
inline constexpr int kCmBlockPanelLineEdited = 13205;
inline constexpr int kCmClearPanelHighlights = 13299;

class TShowBlock : public ui::Window {
  Q_OBJECT

 public:
  TShowBlock(QWidget* parent, BLOCK* block, bool inactive);

  // The block shown; null when its place left the line.
  BLOCK* Block() {
    FollowLine();
    return block_;
  }
  bool IsInactive() const { return inactive_; }
  const BlockPanelTexts& Texts() const { return texts_; }
  int PanelHeight() const { return height_; }
  ui::Colour StateColour() const { return stateColour_; }
  ui::Colour Background() const { return background_; }
  TMyGlyphButton* Button() const { return button_; }
  QCheckBox* CupBox() const { return cupBox_; }
  // (-1, -1, -1, -1) when no slit indicator is drawn.
  const ui::Rect& SlitIndicator() const { return slitIndicator_; }

  // Rebuilds the texts, colours and height; marks the optics changed; with
  // notify the main window clears its calculations (26208).
  void RebuildTexts(bool notify);
  // 26209: the texts again, without notification.
  void Refresh();
  // The block is enabled and has an enabled neighbour.
  bool IsBlockLinked();
  void ClearButtonHighlight();
  // 13203: the block's dialog; the target and stripper through the main window.
  void OpenBlockDialog();

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  void EvMouseMove(unsigned flags, ui::Point point) override;
  void EvLButtonDown(unsigned flags, ui::Point point) override;
  void EvRButtonDown(unsigned flags, ui::Point point) override;

 private:
  // The block at the panel's place in the line as it is now; false when there is none.
  bool FollowLine();
  int ButtonBottom() const;
  int ComputeHeight() const;
  void LoadGlyphs();
  void OpenAcceptances();
  void ToggleCup();
  void PaintRows(ui::DC& dc, int left, int middle);
  void PaintLines(ui::DC& dc, int left, int middle);
  void PaintSlits(ui::DC& dc);
  ui::Colour Ink(ui::Colour colour) const;

  BLOCK* block_;
  LineBinding binding_;  // the line block_ belongs to
  bool inactive_;
  bool setUp_ = false;
  bool secondaryTarget_ = false;
  bool rotated_ = false;
  BlockPanelTexts texts_;
  ui::Colour stateColour_;
  ui::Colour background_;
  int height_ = 0;
  int glyphIndex_ = -1;
  ui::Rect slitIndicator_{-1, -1, -1, -1};
  TMyGlyphButton* button_ = nullptr;
  QCheckBox* cupBox_ = nullptr;
};

}  // namespace zefa
