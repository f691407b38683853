/*
 * Shows one block of the line as a small panel and turns clicks on it into dialogs. RebuildTexts
 * is the hub: it fetches the texts, picks glyph and background, sizes the button and derives the
 * height, and a changed height goes to the parent as a layout request. After construction, the
 * entry points that use the block pass through FollowLine first, because an edit of the line may
 * have made block_ stale. Paint draws from the stored texts and records where the slit indicator
 * lies, and EvLButtonDown uses that record to choose between the two dialogs.
 */
#include "views/block_panel.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/command_ids.h"
#include "beamline/axis_blocks.h"
#include "beamline/beam_line.h"
#include "documents/experiment_writer.h"
#include "beamline/calc_block.h"
#include "beamline/drift_block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "views/block_dialog_opener.h"
#include "views/block_dialog_resources.h"
#include "platform/ui/cell_numbers.h"
#include "views/dialog_flags.h"
#include "platform/ui/markup_text.h"
#include "platform/system/user_channel.h"
#include "platform/ui/dc.h"
#include "platform/ui/fonts.h"
#include "platform/ui/measuring_dc.h"
#include "platform/ui/resource_images.h"
#include "views/dialog_registry.h"
#include "views/push_buttons.h"

namespace zefa {

namespace {

// The button's place and least size; it grows downwards to show a wrapped label whole.
constexpr ui::Rect kButton{2, 2, 99, 25};
constexpr ui::Colour kGrey = ui::Rgb(130, 130, 130);

ui::FontSpec Font(ui::SharedFont font) { return ui::SharedFontSpec(font); }

int FontHeight(ui::SharedFont font) {
  ui::MeasuringDC dc;
  dc.SelectFont(Font(font));
  return dc.GetTextMetrics().height;
}

// The first test that holds wins: an inactive block is grey whatever its kind, and an empty drift
// gets its pale shade only if it is not a field element.
ui::Colour StateColourOf(const BLOCK& b, bool inactive) {
  if (inactive) return ui::Rgb(180, 180, 180);
  if (b.IsFieldElement()) return ui::Rgb(180, 240, 110);
  if (!b.IsOptical()) return ui::Rgb(235, 228, 90);
  if (b.IsEmptyDrift()) return ui::Rgb(225, 245, 150);
  return ui::Rgb(200, 220, 90);
}

// Must name the same kinds for which MakeBlockPanelRows returns rows; a kind listed only here
// would be painted without its texts.
bool HasRows(int kind) {
  return kind == kWienBlock || kind == kElecDipBlock || kind == kGasFSBlock || kind == kCompDipBlock ||
         kind == kRFseparBlock || kind == kRFbuncherBlock;
}

bool SlitsInUse(const BLOCK& b, int plane) { return b.Plane(plane).slits.IsEnabled(); }

// The picture in greys, its transparency kept.
QImage Greyed(const QImage& picture) {
  // The 32-bit format lets each scan line be read as an array of QRgb.
  QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      // One part of the pixel's grey to two parts of 160: black becomes 106 and white 191, so the
      // contrast shrinks to a third.
      const int g = (qGray(line[x]) + 2 * 160) / 3;
      line[x] = qRgba(g, g, g, qAlpha(line[x]));
    }
  }
  return grey;
}

}  // namespace

// The block must not be null, since its colour is worked out in the initializer list.
TShowBlock::TShowBlock(QWidget* parent, BLOCK* block, bool inactive)
    : ui::Window(parent), block_(block), inactive_(inactive), stateColour_(StateColourOf(*block, inactive)) {
  setMouseTracking(true);
  background_ = stateColour_;
  SetBkgndColour(background_);
  button_ = new TMyGlyphButton(this, kCmBlockPanelButton, QString::fromStdString(block->GetLabel()), kButton.left,
                               kButton.top, kButton.Width(), kButton.Height());
  button_->SetFaceColor(block->IsOptical() ? ui::Rgb(210, 240, 8) : ui::Rgb(230, 240, 8));
  button_->SetDisabledFaceColor(stateColour_);
  button_->SetLayoutStyle(kLayoutGlyphLeft);
  if (block->IsFaradayCup()) {
    cupBox_ = new QCheckBox(this);
    cupBox_->setGeometry(140, 1, 14, 14);
    // Set before the signal is connected, so showing the initial state sends no command.
    cupBox_->setChecked(block->IsEnabled());
    // Sent, so that the switch is made under a hold, as every command is.
    QObject::connect(cupBox_, &QCheckBox::toggled, this, [this] { ui::Send(this, kCmBlockPanelCup); });
  }
  OnCommand(kCmBlockPanelButton, [this] { OpenBlockDialog(); });
  OnCommand(kCmRefreshSetupPanel, [this] { Refresh(); });
  OnCommand(kCmBlockPanelCup, [this] { ToggleCup(); });
  // With setUp_ still false this first pass asks the parent for no layout; the parent reads
  // PanelHeight when it places the panel.
  RebuildTexts(false);
  setUp_ = true;
}

void TShowBlock::LoadGlyphs() {
  const int index = BlockGlyphIndex(*block_);
  // RebuildTexts comes here on every pass; the pictures are loaded again only when the index
  // changes, as it can when a drift's length or type is edited.
  if (index == glyphIndex_) return;
  glyphIndex_ = index;
  const int id = index <= kFitBlock ? ui::kBlockPictureFirst + index : ui::kBlockPictureFirst + index - 2;
  button_->SetGlyph(id, kGlyphUp);
  // Loaded at twice the size and given a pixel ratio of 2: 62 x 40 pixels fill 31 x 20 units and
  // stay sharp on dense screens.
  QPixmap disabled = QPixmap::fromImage(
      Greyed(ui::ResourceImage(id, QSize(2 * ui::kBlockPictureWidth, 2 * ui::kBlockPictureHeight))));
  disabled.setDevicePixelRatio(2);
  button_->SetGlyph(disabled, kGlyphDisabled);
  button_->update();
}

bool TShowBlock::FollowLine() {
  if (!binding_.Current()) {
    block_ = binding_.Rebound(block_);
    // A fresh binding stands for the line as it is now, so the parent is told once per edit and
    // not at every call.
    binding_ = LineBinding();
    ui::Post(dynamic_cast<ui::CommandTarget*>(parentWidget()), kCmBlockPanelLineEdited);
  }
  return block_ != nullptr;
}

void TShowBlock::RebuildTexts(bool notify) {
  if (!FollowLine()) return;
  texts_ = MakeBlockPanelTexts(*block_);
  LoadGlyphs();
  rotated_ = block_->GetKind() == kRotateBlock && static_cast<BLOCK_Rotate*>(block_)->GetAngle() != 0;
  secondaryTarget_ = !block_->IsOptical() && MatterIndexOf(nullptr) > 1 && IsEnabledMatter(block_);
  // The first condition that holds wins: a secondary target is pink even on an inactive panel,
  // while the rotation tint is kept for active ones.
  background_ = secondaryTarget_          ? ui::Rgb(255, 192, 192)
                : rotated_ && !inactive_ ? ui::Rgb(180, 220, 220)
                                          : stateColour_;
  SetBkgndColour(background_);
  button_->setText(QString::fromStdString(block_->GetLabel()));
  button_->setEnabled(block_->IsEnabled() && !inactive_);
  // The button may grow beyond kButton but never shrinks below it. This must come before
  // ComputeHeight, which reads the button's real height.
  button_->resize(kButton.Width(), std::max(kButton.Height(), button_->FittingHeight()));
  const int height = ComputeHeight();
  const bool changed = height != height_;
  height_ = height;
  // A new height moves the panels below this one, so the parent has to lay them all out; otherwise
  // a repaint is enough.
  if (changed && setUp_ && parentWidget() != nullptr) {
    resize(width(), height_);
    ui::Post(dynamic_cast<ui::CommandTarget*>(parentWidget()), kCmSetupLayout);
  } else {
    Invalidate(true);
  }
  gOpticsChanged = 1;
  if (notify) ui::Post(ui::gMainWindowTarget, kCmClearCalculations);
}

void TShowBlock::Refresh() {
  // While setUp_ is false RebuildTexts only repaints and posts no layout request to the parent.
  setUp_ = false;
  RebuildTexts(false);
  setUp_ = true;
}

bool TShowBlock::IsBlockLinked() {
  // FollowLine stands first in the test, so block_ is not read when its place in the line is
  // empty.
  if (!FollowLine() || !block_->IsEnabled()) return false;
  return block_->PrevEnabled() != nullptr || block_->NextEnabled() != nullptr;
}

void TShowBlock::ClearButtonHighlight() {
  if (button_->hasFocus()) button_->clearFocus();
}

int TShowBlock::ButtonBottom() const { return kButton.top + button_->height(); }

int TShowBlock::ComputeHeight() const {
  // A disabled block gets the button and a thin margin only: a button 23 pixels high ends at 25
  // and gives a height of 26.
  if (!block_->IsEnabled()) return kButton.top + ButtonBottom() - 1;
  int height = ButtonBottom();
  const int slitPlanes = (SlitsInUse(*block_, 0) ? 1 : 0) + (SlitsInUse(*block_, 1) ? 1 : 0);
  const int fixed = FontHeight(ui::SharedFont::kFixed);
  // Matches PaintSlits: a gap of 1, a band of the font height plus 2, and 2 pixels below it. The
  // second band shares a border with the first and adds only the font height plus 1. With a 12
  // pixel font one plane adds 17 and two add 30.
  if (slitPlanes >= 1) height += fixed + 5;
  if (slitPlanes == 2) height += fixed + 1;
  // Without slit bands below the button, the title and the value line may need more room than the
  // button gives.
  if (slitPlanes == 0)
    height = std::max(height, FontHeight(ui::SharedFont::kTitle) + FontHeight(ui::SharedFont::kMedium));
  if (HasRows(block_->GetKind()) && MakeBlockPanelRows(*block_).size() == 3)
    height = std::max(height, 3 * FontHeight(ui::SharedFont::kSmallBold));
  return height;
}

void TShowBlock::OpenBlockDialog() {
  if (!setUp_ || !FollowLine()) return;
  const int kind = block_->GetKind();
  if (kind == kTargetBlock || kind == kStripperBlock) {
    // The main window's command reports acceptance only through this flag, so it is cleared first
    // and read once the sent command has returned.
    ui::gMaterialDialogAccepted = false;
    ui::Send(ui::gMainWindowTarget, kind == kTargetBlock ? ui::kCmTargetDialog : ui::kCmStripperDialog);
    if (ui::gMaterialDialogAccepted) RebuildTexts(true);
  } else {
    // The settings of the whole line are compared before and after, so that closing with OK but
    // changing nothing does not clear the calculations.
    const std::string before = LineSettingsText();
    if (ui::OpenBlockDialog(this, *block_) == kIdOk && LineSettingsText() != before) RebuildTexts(true);
  }
  // Runs however the dialog was closed, as does the scheme refresh after it.
  if (gCalcBlock != nullptr) gCalcBlock->CheckLine();
  ui::Send(ui::gMainWindowTarget, kCmRefreshScheme);
}

void TShowBlock::OpenAcceptances() {
  if (!FollowLine()) return;
  if (ui::RunRegisteredBlockDialog(ui::kAcceptancesDialog, this, *block_) != kIdOk) return;
  ui::Post(ui::gMainWindowTarget, kCmResetCalculation);
  Invalidate(true);
}

void TShowBlock::ToggleCup() {
  if (!setUp_ || !FollowLine()) return;
  block_->SetEnabled(cupBox_->isChecked());
  // The cup decides which blocks behind it are inactive, so refreshing this panel alone would not
  // do.
  ui::Post(ui::gMainWindowTarget, kCmResetAndRefreshAll);
}

void TShowBlock::EvMouseMove(unsigned, ui::Point point) {
  if (ClientRect().Contains(point)) ui::Post(dynamic_cast<ui::CommandTarget*>(parentWidget()), kCmClearPanelHighlights);
}

void TShowBlock::EvLButtonDown(unsigned, ui::Point point) {
  if (inactive_) return;
  // The rectangle is the one recorded by the last Paint; with no slits drawn it lies outside the
  // panel and the click opens the block's dialog.
  if (slitIndicator_.Contains(point)) {
    OpenAcceptances();
    return;
  }
  OpenBlockDialog();
}

void TShowBlock::EvRButtonDown(unsigned, ui::Point) {
  if (!inactive_) OpenAcceptances();
}

ui::Colour TShowBlock::Ink(ui::Colour colour) const { return inactive_ ? kGrey : colour; }

void TShowBlock::Paint(ui::DC& dc, bool, const ui::Rect&) {
  if (!FollowLine()) return;
  const ui::Colour savedText = dc.SetTextColour(0);
  ui::Colour textBackground = background_;
  const int kind = block_->GetKind();
  // A negative effective thickness turns the background of the texts pink as a warning, without
  // changing the panel's own colour.
  if (!inactive_ && (kind == kWedgeBlock || kind == kMaterialBlock) &&
      static_cast<BLOCK_Compound*>(block_)->Material().GetEffectiveMassThickness() < 0)
    textBackground = ui::Rgb(255, 210, 210);
  const ui::Colour savedBackground = dc.SetBkColour(textBackground);
  const int w = width();
  dc.SelectPen({kGrey, 1});
  dc.MoveTo({0, 0});
  dc.LineTo({w, 0});
  dc.MoveTo({0, height() - 1});
  dc.LineTo({w, height() - 1});
  // Reset on each paint; otherwise slits since switched off would leave their old click area
  // behind.
  slitIndicator_ = {-1, -1, -1, -1};
  // A disabled cup is still painted, because its text is what shows that it is disabled.
  if (block_->IsEnabled() || block_->IsFaradayCup()) {
    const int left = kButton.right + 1;
    // The centre of the space right of the button: a panel 250 wide has left 100 and middle 174.
    const int middle = (left + w - 1) / 2;
    if (HasRows(kind))
      PaintRows(dc, left, middle);
    else
      PaintLines(dc, left, middle);
    PaintSlits(dc);
  }
  // A small "c" beside the button marks an optical block that names a matrix file.
  if (block_->IsOptical() && !static_cast<BLOCK_Optic*>(block_)->MatrixFileName().empty()) {
    dc.SetTextColour(ui::Rgb(0, 158, 255));
    DrawMarkupText(dc, kButton.right, kButton.top - 1, "c", Font(ui::SharedFont::kFixed), ui::TextAlign::kLeft,
                   MarkupClip::kNone, nullptr);
  }
  // The caller's colours are put back, as the painters above change both.
  dc.SetTextColour(savedText);
  dc.SetBkColour(savedBackground);
}

void TShowBlock::PaintRows(ui::DC& dc, int left, int middle) {
  const int k = FontHeight(ui::SharedFont::kSmallBold);
  // Rows lie one pixel closer than the font height, which keeps three of them inside the 3 * k
  // that ComputeHeight reserves: k = 12 gives 1, 12 and 23.
  const std::array<int, 3> ys = {1, k, 2 * k - 1};
  const std::vector<BlockPanelRow> rows = MakeBlockPanelRows(*block_);
  for (std::size_t i = 0; i < rows.size() && i < ys.size(); ++i) {
    dc.SetTextColour(Ink(rows[i].greyLabel ? ui::Rgb(70, 70, 70) : ui::Rgb(180, 70, 70)));
    DrawMarkupText(dc, left + 3, ys[i], rows[i].label, Font(ui::SharedFont::kSmallBold), ui::TextAlign::kLeft,
                   MarkupClip::kNone, nullptr);
    dc.SetTextColour(Ink(ui::Rgb(50, 50, 255)));
    // Values end at middle + 3 and units begin at middle + 7, so both columns line up across the
    // rows.
    DrawMarkupText(dc, middle + 3, ys[i], rows[i].value, Font(ui::SharedFont::kMedium), ui::TextAlign::kRight,
                   MarkupClip::kNone, nullptr);
    dc.SetTextColour(Ink(ui::Rgb(0, 128, 255)));
    DrawMarkupText(dc, middle + 7, ys[i] + 1, rows[i].unit, Font(ui::SharedFont::kSmall), ui::TextAlign::kLeft,
                   MarkupClip::kNone, nullptr);
  }
}

void TShowBlock::PaintLines(ui::DC& dc, int left, int middle) {
  const ui::FontSpec medium = Font(ui::SharedFont::kMedium);
  // A shift's texts are complete lines, not a title, value and unit, so they are stacked at the
  // left in one font.
  if (block_->GetKind() == kShiftBlock) {
    dc.SetTextColour(Ink(ui::Rgb(50, 30, 255)));
    DrawMarkupText(dc, left + 7, 1, texts_.first, medium, ui::TextAlign::kLeft, MarkupClip::kNone, nullptr);
    DrawMarkupText(dc, left + 7, FontHeight(ui::SharedFont::kMedium) - 1, texts_.value, medium,
                   ui::TextAlign::kLeft, MarkupClip::kNone, nullptr);
    return;
  }
  const bool optical = block_->IsOptical();
  const bool fit = block_->IsFit();
  const ui::SharedFont titleFont = fit ? ui::SharedFont::kMedium
                                   : optical ? ui::SharedFont::kSmallBold
                                             : ui::SharedFont::kTitle;
  ui::Colour titleColour = optical ? ui::Rgb(200, 70, 70) : ui::Rgb(80, 80, 80);
  if (block_->GetKind() == kDriftBlock && static_cast<BLOCK_Drift*>(block_)->MultipoleContent() >= 0)
    titleColour = ui::Rgb(10, 10, 200);
  // Comes last so that a constraint's colour overrides the two chosen above.
  if (fit) titleColour = ui::Rgb(60, 40, 245);
  dc.SetTextColour(Ink(titleColour));
  DrawMarkupText(dc, middle, 1, texts_.first, Font(titleFont), ui::TextAlign::kCenter, MarkupClip::kNone, nullptr);
  // The value line is placed by the title's font, which differs between constraints, optical
  // blocks and the others.
  const int g = FontHeight(titleFont);
  dc.SetTextColour(Ink(ui::Rgb(50, 30, 255)));
  DrawMarkupText(dc, middle + 3, g - 1, texts_.value, medium, ui::TextAlign::kRight, MarkupClip::kNone, nullptr);
  dc.SetTextColour(Ink(ui::Rgb(0, 158, 255)));
  DrawMarkupText(dc, middle + 7, g, texts_.unit, Font(ui::SharedFont::kSmall), ui::TextAlign::kLeft,
                 MarkupClip::kNone, nullptr);
}

void TShowBlock::PaintSlits(ui::DC& dc) {
  const ui::FontSpec fixed = Font(ui::SharedFont::kFixed);
  dc.SelectFont(fixed);
  const ui::TextMetrics metrics = dc.GetTextMetrics();
  const bool optical = block_->IsOptical();
  // On an inactive panel jaws and opening take the panel's colour, leaving only grey outlines and
  // texts.
  const ui::Colour jaw = inactive_ ? stateColour_ : optical ? ui::Rgb(222, 255, 90) : ui::Rgb(255, 255, 90);
  const ui::Colour opening = inactive_ ? stateColour_ : optical ? ui::Rgb(222, 255, 125) : ui::Rgb(255, 255, 125);
  const int e = kButton.right;
  // The opening is centred under the button and two of the font's widest characters across. With e
  // = 99 and w = 8, xc is 50, the jaws span 2 to 42 and 58 to 99, and the opening lies between
  // them.
  const int xc = (e + 2) / 2;
  const int w = metrics.maxCharWidth;
  int top = ButtonBottom() + 1;
  const int first = top;
  dc.SelectPen({Ink(ui::Rgb(0, 255, 128)), 1});
  dc.SelectBrush(ui::Brush::Solid(jaw));
  for (int plane = 0; plane < 2; ++plane) {
    if (!SlitsInUse(*block_, plane)) continue;
    const int bottom = top + metrics.height + 2;
    dc.Rectangle({2, top, xc - w, bottom});
    dc.Rectangle({xc + w, top, e, bottom});
    dc.Rectangle({xc - w - 1, top, xc + w, bottom});
    // Filled one pixel inside the top and bottom so that the outline just drawn stays visible.
    dc.FillRect({xc - w, top + 1, xc + w, bottom - 1}, opening);
    const SlitRange& slits = block_->Plane(plane).slits;
    // Limits of 100 or more in size lose their decimal, which keeps the text short enough for the
    // jaw: 12.34 is formatted as +12.3 and 150.4 as +150.
    const auto edge = [](double v) { return ui::TidyNumber(std::fabs(v) >= 100 ? "%+.0f" : "%+.1f", v); };
    dc.SetTextColour(Ink(ui::Rgb(100, 100, 100)));
    dc.SetBkColour(jaw);
    DrawMarkupText(dc, xc - w - 3, top + 1, edge(slits.Lower()), fixed, ui::TextAlign::kRight, MarkupClip::kNone,
                   nullptr);
    DrawMarkupText(dc, xc + w + 3, top + 1, edge(slits.Upper()), fixed, ui::TextAlign::kLeft, MarkupClip::kNone,
                   nullptr);
    dc.SetTextColour(Ink(ui::Rgb(200, 80, 255)));
    dc.SetBkColour(opening);
    DrawMarkupText(dc, xc - 1, top + 1, plane == 0 ? "H" : "V", fixed, ui::TextAlign::kCenter, MarkupClip::kNone,
                   nullptr);
    // Starts at the first band's top each time, so with both planes in use one rectangle covers
    // both bands.
    slitIndicator_ = {2, first, e, bottom};
    // The next band begins on this one's bottom border, so the two share a line.
    top = bottom - 1;
  }
}

}  // namespace zefa
