/*
 * Paints the setup summary and runs the checks that fall due when the setup changes. Layout
 * computes the boxes from the mechanism and places buttons and child panels; Paint fills those
 * boxes, so the row heights in both must agree. A paint starts no dialog or recalculation itself
 * but posts one upkeep command, and Upkeep then does the checks and queues its messages until no
 * modal dialog is open. A timer moves the picture in the bottom box on, and mouse events use the
 * rectangles left by the last paint.
 */
#include "views/setup_panel.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optics_recalculation.h"
#include "deexcitation/af_fissile_region.h"
#include "platform/ui/cell_numbers.h"
#include "views/dialog_flags.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/markup_text.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/user_channel.h"
#include "platform/ui/dc.h"
#include "platform/ui/fonts.h"
#include "platform/ui/measuring_dc.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/shell_open.h"
#include "reactions/calculated_cross_sections.h"
#include "reactions/fusion_compound.h"
#include "deexcitation/fusion_target_table.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/option_groups.h"
#include "documents/options_file.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"
#include "views/block_list_panel.h"
#include "views/block_panel.h"
#include "views/dialog_registry.h"
#include "views/push_buttons.h"

namespace zefa {

namespace {

constexpr int kTopLine = 5;
// Resource number of the first picture; slide_ is added to it.
constexpr int kFirstSlide = 16201;
constexpr ui::Colour kPanelGrey = ui::Rgb(192, 192, 192);
constexpr ui::Colour kBoxFill = ui::Rgb(230, 255, 10);
constexpr ui::Colour kBottomFill = ui::Rgb(215, 215, 20);
constexpr int kCmSetupUpkeep = 16299;  // posted by a paint
// The main window's projectile, setting-fragment and fusion dialogs.
constexpr int kCmProjectileDialog = 18842;
constexpr int kCmFragmentDialog = 18847;
constexpr int kCmFusionInformation = 18751;

ui::FontSpec Font(ui::SharedFont font) { return ui::SharedFontSpec(font); }

// Relies on the abrasion-fission mechanisms having consecutive numbers.
bool IsAbrasionFission(int m) { return m >= kAbrasionFissionLow && m <= kAbrasionFissionHigh; }
bool IsFusion(int m) { return m == kFusionResidue || m == kFusionFission; }

// Leaves the text colour set in the context, so callers that draw by other means set their own
// afterwards.
int Text(ui::DC& dc, int x, int y, std::string_view text, ui::SharedFont font, ui::Colour colour,
         ui::TextAlign align = ui::TextAlign::kLeft) {
  dc.SetTextColour(colour);
  return DrawMarkupText(dc, x, y, text, Font(font), align, MarkupClip::kNone, nullptr);
}

// Puts the previous font back, so it can be called in the middle of a paint.
int TextWidth(ui::DC& dc, std::string_view text, ui::SharedFont font) {
  const ui::FontSpec saved = dc.SelectFont(Font(font));
  const int width = dc.GetTextExtent(text).cx;
  dc.SelectFont(saved);
  return width;
}

int MainMechanism() { return gOptions != nullptr ? gOptions->MainMechanism : 0; }

// Keeps the three lowest bits, one for each excitation region: 5 stands for the first and the
// third.
int RegionMask() { return gOptions != nullptr ? gOptions->AbrasionFissionRegions & 7 : 0; }

// The fusion signature of a material: 1 with extra components, plus
// N x 1000 + Z x 10 of the component.
double MaterialCode(const Compound& material, const Celement& component) {
  // For N = 30 and Z = 28 with extra components this gives 30000 + 280 + 1 = 30281. A Z up to 99
  // adds at most 990 and so cannot reach into the N part.
  return (material.HasExtraComponents() ? 1 : 0) + component.GetN() * 1000.0 + component.GetZ() * 10.0;
}

// Sizes the panel to its pane whenever the pane is resized.
class PaneFollower : public QObject {
 public:
  // The panel is the parent, so the follower is deleted with it and its reference to the panel
  // does not outlive the panel.
  PaneFollower(QWidget& pane, QWidget& panel) : QObject(&panel), pane_(pane), panel_(panel) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &pane_ && event->type() == QEvent::Resize) panel_.setGeometry(pane_.rect());
    // Returning false lets the pane handle the event as well.
    return false;
  }

 private:
  QWidget& pane_;
  QWidget& panel_;
};

// " (58Ni)" when the target's fusion component is a natural element that
// fuses as its most abundant isotope, not as its rounded atomic weight.
std::string FusionTargetNote() {
  // Needs gFusionCompound to exist, which PaintTopBox checks before the call.
  if (gTargetBlock == nullptr) return "";
  Compound& material = static_cast<BLOCK_Compound*>(gTargetBlock)->Material();
  const Celement& target = gFusionCompound->GetTarget();
  if (target.GetN() == material.GetComponentN(material.GetFusionComponent())) return "";
  return " (" + target.GetText(0) + ")";
}

}  // namespace

// Energies below 1 MeV/u are multiplied by 1000: 0.25 is shown as 250 KeV/u. The ISOL method gives
// the source voltage instead.
SetupEnergy SetupEnergyText(const Cproj& projectile, int mechanism) {
  if (mechanism == kIsolMethod) return {ui::TidyNumber("%.2f", projectile.GetSourceVoltage()), "kV"};
  const double energy = projectile.GetEnergy();
  if (energy >= 1) return {ui::TidyNumber("%.2f", energy), "MeV/u"};
  return {ui::TidyNumber("%.2f", energy * 1000), "KeV/u"};
}

// Shrinks by thirds until both sides fit, so the proportions are kept. 300 x 200 in a box of 180 x
// 120 takes two steps, to 4/9, and gives 133 x 88. The box sides must not be negative, or the
// loops would not end.
SlideSize FitSlide(int width, int height, int boxWidth, int boxHeight) {
  double scale = 1;
  while (scale * width > boxWidth) scale *= 2.0 / 3.0;
  while (scale * height > boxHeight) scale *= 2.0 / 3.0;
  // Four steps leave about 0.198 and five about 0.132, so a picture that needs a fifth step is
  // given up as size zero.
  if (scale <= 0.15) return {};
  return {static_cast<int>(scale * width), static_cast<int>(scale * height)};
}

std::vector<SetupCacheBox> SetupCacheBoxes(int m) {
  struct Cached {
    int mechanism;
    const char* label;
  };
  static constexpr Cached kCached[] = {
      {kProjectileFragmentation, "a-a"}, {kFusionResidue, "fus"},         {kCoulombFission, "EMfis"},
      {kFusionFission, "FuFis"},         {kAbrasionFissionLow, "AF lo"}, {kAbrasionFissionMiddle, "AF mi"},
      {kAbrasionFissionHigh, "AF hi"}};
  std::vector<SetupCacheBox> boxes;
  for (const Cached& cached : kCached) {
    // Abrasion-fission is shown by region: with any of its mechanisms chosen, each region switched
    // on gets a box, its bit being the distance from kAbrasionFissionLow. Other entries appear
    // only for their own mechanism.
    const bool shown = IsAbrasionFission(cached.mechanism)
                           ? IsAbrasionFission(m) && (RegionMask() >> (cached.mechanism - kAbrasionFissionLow) & 1)
                           : m == cached.mechanism;
    if (!shown) continue;
    const int count = CalculatedCrossSectionCount(cached.mechanism);
    // Empty caches get no box, unlike the secondary reactions below, which also show a zero.
    if (count > 0) boxes.push_back({cached.label, count});
  }
  const bool secondary = m == kProjectileFragmentation || m == kFusionFission || m == kCoulombFission ||
                         IsAbrasionFission(m);
  if (gUseSecondaryReactions != 0 && secondary && gSecondaryReactions1 != nullptr) {
    // What the next calculation finds: nothing where the settings changed (the store empties then).
    const Base_SR& store = *gSecondaryReactions1;
    boxes.push_back({"secR", store.CheckSettings() < 0 ? 0 : store.Count()});
  }
  return boxes;
}

// PaintBottomBox uses gUserCrossSections without a test of its own, on the strength of the null
// check made here.
bool ShowsCrossSectionFile() {
  return gUserCrossSections != nullptr && gUserCrossSections->storeInExperiment == 0 &&
         !gUserCrossSections->GetFileName().empty() && gUserCrossSections->Count() > 0 && gOptions != nullptr &&
         gOptions->CrossSectionFitFile == 1;
}

// Derives all sizes from the title font. With an average character width of 8 pixels the buttons
// are 24 wide, the text starts at 28 and the panel is 8 * 34 + 28 = 300 wide.
TShowSetup::TShowSetup(QWidget* parent) : ui::Window(parent) {
  setMouseTracking(true);
  SetBkgndColour(kPanelGrey);
  ui::MeasuringDC measure;
  measure.SelectFont(Font(ui::SharedFont::kTitle));
  const ui::TextMetrics metrics = measure.GetTextMetrics();
  charWidth_ = metrics.aveCharWidth;
  const int buttonWidth = 3 * charWidth_;
  const int buttonHeight = static_cast<int>(1.12 * metrics.height);
  textX_ = buttonWidth + 4;
  lineHeight_ = static_cast<int>(1.15 * metrics.height);
  panelWidth_ = charWidth_ * 34 + textX_;
  // Published in globals along with the height.
  gSetupPanelWidth = panelWidth_;
  gSetupPanelHeight = lineHeight_ * 30;
  setGeometry(gSetupPanelX, gSetupPanelY, panelWidth_, gSetupPanelHeight);
  projectileButton_ = new TMyButton(this, kCmSetupProjectile, "P", 2, kTopLine - 1, buttonWidth, buttonHeight);
  compoundButton_ = new TMyButton(this, kCmSetupCompound, "C", 2, kTopLine, buttonWidth, buttonHeight);
  fragmentButton_ = new TMyButton(this, kCmSetupFragment, "F", 2, kTopLine, buttonWidth, buttonHeight);
  for (int i = 0; i < 2; ++i) {
    BLOCK* block = i == 0 ? static_cast<BLOCK*>(gTargetBlock) : gStripperBlock;
    // A missing block leaves its entry empty, so each loop over blockPanels_ tests for null.
    if (block == nullptr) continue;
    blockPanels_[i] = new TShowBlock(this, block, false);
    blockPanels_[i]->setGeometry(2, 0, panelWidth_ - 7, blockPanels_[i]->PanelHeight());
  }
  blockList_ = new TShowSetup2(this);
  OnCommand(kCmSetupProjectile, [this] { SendToMain(kCmProjectileDialog); });
  OnCommand(kCmSetupFragment, [this] { SendToMain(kCmFragmentDialog); });
  OnCommand(kCmSetupCompound, [this] { SendToMain(kCmFusionInformation); });
  // The commands arrive from elsewhere in the program or from the panel's own children; most only
  // forward to a method or to the block list.
  OnCommand(kCmSetupLayout, [this] { Layout(); });
  OnCommand(kCmRefreshSetupPanel, [this] { RefreshBlocks(); });
  OnCommand(kCmResetAndRefreshAll, [this] { Rebuild(); });
  OnCommand(kCmSetupSecondStage, [this] { ui::Post(blockList_, kCmClearPanelHighlights); });
  OnCommand(kCmGrowBlockList, [this] { GrowBlockList(); });
  OnCommand(kCmClearPanelHighlights, [this] { ClearHighlights(); });
  OnCommand(kCmBlockPanelLineEdited, [this] { ui::Send(blockList_, kCmBlockPanelLineEdited); });
  OnCommand(kCmSetupUpkeep, [this] { Upkeep(); });
  SetTimer(kSetupSlideTimer, kSetupSlidePeriodMs);
}

TShowSetup::~TShowSetup() { KillTimer(kSetupSlideTimer); }

// The pane is the parent and so owns the panel.
TShowSetup* EmbedSetupPanel(QWidget& pane) {
  auto* panel = new TShowSetup(&pane);
  // Needed once by hand, since the follower sees only later resizes.
  panel->setGeometry(pane.rect());
  auto* follower = new PaneFollower(pane, *panel);
  pane.installEventFilter(follower);
  return panel;
}

void TShowSetup::SendToMain(int id) {
  window()->activateWindow();
  ui::Send(ui::gMainWindowTarget, id);
}

void TShowSetup::EvSize(ui::Size) { Layout(); }

// Runs down the panel with b as the next free height. With lineHeight_ 20 it starts at 5 + 40 - 3
// = 42; a fusion compound row moves it to 62, where the fragment button goes, and the top box then
// ends at 85. PaintTopBox counts the same rows on its own, so a change of spacing has to be made
// in both.
void TShowSetup::Layout() {
  const int m = MainMechanism();
  const int w = panelWidth_;
  const int lh = lineHeight_;
  projectileButton_->move(2, kTopLine - 1);
  int b = kTopLine + 2 * lh - 3;
  if (IsFusion(m)) {
    compoundButton_->move(2, b);
    b += lh;
  } else if (IsAbrasionFission(m)) {
    const int regions = std::popcount(static_cast<unsigned>(gOptions->AbrasionFissionRegions & 7));
    // One row for each region switched on; PaintRegions draws that many.
    b += regions * (lh - 2) + 4;
  }
  compoundButton_->setVisible(IsFusion(m));
  fragmentButton_->setVisible(m != kIsolMethod);
  fragmentButton_->setText(m == kFusionResidue ? "R" : "F");
  if (m == kIsolMethod)
    b -= lh;
  else
    fragmentButton_->move(2, b);
  topBox_ = {1, 1, w - 3, b + lh + 3};
  b += lh + 5;
  for (TShowBlock* panel : blockPanels_) {
    if (panel == nullptr) continue;
    // Hidden panels take no height. The block box then ends where it begins, and Paint leaves it
    // out.
    panel->setVisible(m != kIsolMethod);
    if (m == kIsolMethod) continue;
    panel->setGeometry(2, b, w - 7, panel->PanelHeight());
    b += panel->PanelHeight();
  }
  blockBox_ = {1, topBox_.bottom + 2, w - 3, b};
  const int h = height();
  // The bottom box is about 200 pixels high plus extraHeight_, but starts no nearer than 70 pixels
  // below the blocks, so that the list keeps some room. With h = 600, no extra and b = 250 it
  // starts at 400.
  const int bottomTop = std::max(h - extraHeight_ - 200, b + 70);
  bottomBox_ = {1, bottomTop, w - 3, h - 2};
  listFrame_ = {1, blockBox_.bottom + 1, w - 3, bottomBox_.top - 2};
  blockList_->setGeometry(listFrame_.left + 1, listFrame_.top + 1, std::max(0, listFrame_.Width() - 2),
                          std::max(0, listFrame_.Height() - 2));
  Invalidate(true);
  ClearHighlights();
}

// Moves the border between list and bottom box. Positive spare height of the list goes to the
// bottom box, and a negative one takes it back as far as there is any: 40 extra and -60 spare give
// 0.
void TShowSetup::GrowBlockList() {
  const int spare = blockList_->SpareHeight();
  if (spare == 0 || (spare < 0 && extraHeight_ == 0)) return;
  const int extra = std::max(0, extraHeight_ + spare);
  // Without a change there is no new layout, which keeps repeated requests from relaying the panel
  // over and over.
  if (extra == extraHeight_) return;
  extraHeight_ = extra;
  Layout();
}

void TShowSetup::RefreshBlocks() {
  for (TShowBlock* panel : blockPanels_)
    if (panel != nullptr) panel->Refresh();
  blockList_->Refresh();
}

void TShowSetup::Rebuild() {
  for (TShowBlock* panel : blockPanels_) {
    if (panel == nullptr) continue;
    // Rebuilds the texts themselves, where RefreshBlocks only asks the panels to refresh.
    panel->RebuildTexts(false);
    panel->update();
  }
  InvalidateRect(blockBox_, true);
  ClearHighlights();
  blockList_->Rebuild();
}

// Covers the target and stripper panels only; the block list gets a command of its own.
void TShowSetup::ClearHighlights() {
  for (TShowBlock* panel : blockPanels_)
    if (panel != nullptr) panel->ClearButtonHighlight();
}

void TShowSetup::EvTimer(int id) {
  if (id != kSetupSlideTimer || gSetupPaintLock > 0) return;
  // Only requests the next picture. PaintSlide takes the step, so repaints for other reasons keep
  // the current one. While painting is locked the tick is dropped, not saved up.
  advance_ = true;
  // Repainted too, so that the cache counts drawn there follow a running calculation.
  InvalidateRect(topBox_, true);
  InvalidateRect(bottomBox_, true);
}

void TShowSetup::EvLButtonDown(unsigned, ui::Point point) { Click(point); }
void TShowSetup::EvRButtonDown(unsigned, ui::Point point) { Click(point); }

void TShowSetup::EvMouseMove(unsigned, ui::Point point) { SetRegionHover(regionBox_.Contains(point)); }

void TShowSetup::leaveEvent(QEvent* event) {
  // No further move events come once the pointer has left, so the highlight must be removed here.
  SetRegionHover(false);
  ui::Window::leaveEvent(event);
}

void TShowSetup::SetRegionHover(bool hover) {
  // Mouse moves come in streams; repainting only on a change avoids needless paints.
  if (hover == regionHover_) return;
  regionHover_ = hover;
  InvalidateRect(regionBox_, false);
  if (!hover && underMouse()) ClearHighlights();
}

// Both mouse buttons end here. The region box is tested first and opens the settings dialog;
// otherwise a click on the picture opens its web address, if it has one.
void TShowSetup::Click(ui::Point point) {
  if (regionBox_.Contains(point)) {
    regionHover_ = false;
    if (gSettingNucleus != nullptr) ui::RunRegisteredDialog(ui::kAbrasionFissionSettingsDialog, this, *gSettingNucleus);
    // The dialog may have switched regions on or off, which changes the number of rows.
    Layout();
    return;
  }
  // slide_ serves as an index below, so a value from before the first slide must not get through.
  if (slide_ < 0 || !pictureRect_.Contains(point)) return;
  const std::string& address = gSlideshowAddresses[slide_];
  if (!address.empty()) ui::OpenWebPage(address, "");
}

// Draws back to front: panel colour, frames, then contents. While gSetupPaintLock is above zero
// nothing is drawn.
void TShowSetup::Paint(ui::DC& dc, bool, const ui::Rect& rect) {
  if (gSetupPaintLock > 0) return;
  // While frozen, the panel goes on showing the earlier mechanism, and Upkeep works with that one
  // too.
  if (!gSetupMechanismFrozen) gSetupShownMechanism = MainMechanism();
  const int m = gSetupShownMechanism;
  dc.FillRect(rect, kPanelGrey);
  dc.SelectPen({ui::Rgb(128, 128, 128), 1});
  dc.SelectBrush(ui::Brush::Solid(kBoxFill));
  dc.Rectangle(topBox_);
  if (m != kIsolMethod) dc.Rectangle(blockBox_);
  dc.Rectangle(listFrame_);
  dc.SelectBrush(ui::Brush::Solid(kBottomFill));
  dc.Rectangle(bottomBox_);
  PaintTopBox(dc, m);
  PaintCacheBoxes(dc, m);
  PaintBottomBox(dc, m);
  // Counts the paints that find unsaved option changes; Upkeep writes the options at the third.
  if (gChangedOptionGroups != 0 || gChangedOptionGroups2 != 0) ++gOptionsSaveCount;
  // Keeps a single upkeep command in the queue, however many paints happen before it is handled.
  if (!upkeepPosted_) {
    upkeepPosted_ = true;
    ui::Post(this, kCmSetupUpkeep);
  }
}

// y walks down the rows in the steps that Layout assumed when it placed the buttons.
void TShowSetup::PaintTopBox(ui::DC& dc, int m) {
  const int lh = lineHeight_;
  dc.SetBkColour(kBoxFill);
  const int nameX = textX_ + 12 * charWidth_;
  // The button beside the text carries the first letter, so the painted word starts with the
  // second; the compound and fragment rows do the same.
  Text(dc, textX_, kTopLine, "rojectile", ui::SharedFont::kTitle, ui::Rgb(255, 0, 0));
  dc.SetTextColour(0);
  const ui::FontSpec savedFont = dc.SelectFont(Font(ui::SharedFont::kTitle));
  // The qualified call takes Celement's own text, whatever Cproj may define under that name.
  if (gProjectile != nullptr) DrawNuclideLabel(dc, nameX, kTopLine, gProjectile->Celement::GetText(1));
  dc.SelectFont(savedFont);
  int y = kTopLine + lh;
  if (gProjectile != nullptr) {
    const SetupEnergy energy = SetupEnergyText(*gProjectile, m);
    const std::string line = energy.value + " " + energy.unit + "   " + gProjectile->IntensityText();
    Text(dc, textX_ + 5, y, line, ui::SharedFont::kSmall, 0);
  }
  if (IsFusion(m)) {
    y += lh - 2;
    Text(dc, textX_, y, "ompound", ui::SharedFont::kTitle, ui::Rgb(0, 0, 255));
    if (gFusionCompound != nullptr) {
      dc.SetTextColour(0);
      dc.SelectFont(Font(ui::SharedFont::kTitle));
      DrawNuclideLabel(dc, nameX, y, gFusionCompound->GetText(0) + FusionTargetNote());
      dc.SelectFont(savedFont);
    }
    y += 1;
  }
  // Emptied first, so that with another mechanism no old region area reacts to the mouse.
  regionBox_ = {};
  if (IsAbrasionFission(m)) y = PaintRegions(dc, y);
  if (m == kIsolMethod) return;
  y += lh - 2;
  Text(dc, textX_, y, m == kFusionResidue ? "esidual" : "ragment", ui::SharedFont::kTitle, ui::Rgb(255, 0, 0));
  if (gSettingNucleus == nullptr) return;
  const bool chargeStates = gOptions != nullptr && gOptions->ChargeStateMode == 1;
  dc.SetTextColour(0);
  dc.SelectFont(Font(ui::SharedFont::kTitle));
  DrawNuclideLabel(dc, nameX, y, gSettingNucleus->GetText(chargeStates ? 2 : 1));
  dc.SelectFont(savedFont);
  if (gSettingNucleus->IsSettingNucleus()) {
    // Projectile fragmentation takes the first tag whatever IsSetting says; the others reach it
    // only through IsSetting.
    const char* tag = gSettingNucleus->IsSetting() || m == kProjectileFragmentation ? "=beam="
                      : IsFusion(m)                                               ? "_residue_"
                                                                                  : "_fragment_";
    Text(dc, panelWidth_ - 6, y + 3, tag, ui::SharedFont::kSmall, ui::Rgb(255, 0, 0), ui::TextAlign::kRight);
  }
}

// Stacks the boxes from the top right corner down, two text lines each. With a small font 12
// pixels high the first label is at 2, its count at 13 and the next label at 25.
void TShowSetup::PaintCacheBoxes(ui::DC& dc, int m) {
  ui::MeasuringDC measure;
  measure.SelectFont(Font(ui::SharedFont::kSmall));
  const ui::TextMetrics small = measure.GetTextMetrics();
  const int w = panelWidth_;
  const int lineX = w - 10 - 5 * small.aveCharWidth;
  const int centre = (lineX + w - 3) / 2;
  const ui::Colour colour = ui::Rgb(0, 170, 85);
  dc.SetBkColour(kBoxFill);
  dc.SelectPen({ui::Rgb(128, 128, 128), 1});
  int y = 2;
  for (const SetupCacheBox& box : SetupCacheBoxes(m)) {
    const int top = y;
    Text(dc, centre, y, box.label, ui::SharedFont::kSmall, colour, ui::TextAlign::kCenter);
    y += small.height - 1;
    char count[16];
    std::snprintf(count, sizeof count, "%4d", box.count);
    Text(dc, centre, y, count, ui::SharedFont::kSmall, colour, ui::TextAlign::kCenter);
    y += small.height;
    dc.MoveTo({lineX, top - 1});
    dc.LineTo({lineX, y - 1});
    dc.LineTo({w - 4, y - 1});
  }
}

// Returns the height from which the next row is counted. With lineHeight_ 20, y = 25 and two
// regions, the rows lie at 45 and 62 and the result is 66.
int TShowSetup::PaintRegions(ui::DC& dc, int y) {
  static constexpr const char* kLabels[] = {"LowEx: ", " MidEx:", "HighEx:"};
  const int lh = lineHeight_;
  const int mask = RegionMask();
  const int rows = std::popcount(static_cast<unsigned>(mask));
  // Kept in a member for hover and clicks, so it has to be set before the early return below.
  regionBox_ = {3, y + lh - 2, panelWidth_ - 5, y + 3 + (rows + 1) * (lh - 3) + 1};
  const ui::Colour fill = regionHover_ ? ui::Rgb(255, 255, 255) : kBoxFill;
  dc.SelectPen({regionHover_ ? ui::Rgb(60, 138, 140) : kBottomFill, 1});
  dc.SelectBrush(ui::Brush::Solid(fill));
  dc.Rectangle(regionBox_);
  dc.SetBkColour(fill);
  y += 3;
  // Gives the same height as the full loop, so the fragment row stays in place without region
  // data.
  if (gAfFissileRegion == nullptr) return y + rows * (lh - 3) + 4;
  // One flag for all regions: a single default value turns the energies of all rows red.
  const bool flagged = gAfFissileRegion->AnyDefault();
  for (int region = 0; region < kAbrasionFissionRegionCount; ++region) {
    if (!(mask >> region & 1)) continue;
    y += lh - 3;
    const AF_FissileNucleus& nucleus = gAfFissileRegion->Nucleus(region);
    Text(dc, 5, y, kLabels[region], ui::SharedFont::kSmall, ui::Rgb(90, 90, 5));
    dc.SetTextColour(ui::Rgb(151, 153, 80));
    const ui::FontSpec saved = dc.SelectFont(Font(ui::SharedFont::kTitle));
    DrawNuclideLabel(dc, textX_ + 12 * charWidth_, y - 1, nucleus.GetText(0) + " *");
    dc.SelectFont(saved);
    char energy[32];
    std::snprintf(energy, sizeof energy, "%.0f", nucleus.GetExcitationEnergy());
    Text(dc, 61, y, energy, ui::SharedFont::kSmall, flagged ? ui::Rgb(255, 0, 0) : ui::Rgb(90, 90, 140),
         ui::TextAlign::kRight);
    Text(dc, 63, y, "MeV", ui::SharedFont::kSmall, flagged ? ui::Rgb(255, 0, 0) : ui::Rgb(60, 138, 140));
  }
  // Undoes the hover fill, which would otherwise remain behind the texts drawn next.
  dc.SetBkColour(kBoxFill);
  return y + 4;
}

void TShowSetup::PaintBottomBox(ui::DC& dc, int m) {
  const int lh = lineHeight_;
  dc.SetBkColour(kBottomFill);
  const int q = bottomBox_.top + 1;
  const ui::Colour label = ui::Rgb(230, 100, 100);
  const ui::Colour value = ui::Rgb(158, 100, 200);
  const int valueX = TextWidth(dc, "config:", ui::SharedFont::kSmall) + 5;
  Text(dc, 3, q, "config:", ui::SharedFont::kSmall, label);
  Text(dc, valueX, q, gConfigurationFileName.substr(0, 24), ui::SharedFont::kSmall, value);
  Text(dc, 3, q + lh - 4, "option:", ui::SharedFont::kSmall, label);
  Text(dc, valueX, q + lh - 4, gOptionsFileName.substr(0, 24), ui::SharedFont::kSmall, value);
  // The optional cross-section row pushes the version row and the picture down by its own height.
  int rowsBelow = 0;
  if (ShowsCrossSectionFile()) {
    rowsBelow = lh - 4;
    Text(dc, 3, q + 2 * lh - 8, "CS file:", ui::SharedFont::kSmall, label);
    const std::string& file = gUserCrossSections->GetFileName();
    Text(dc, TextWidth(dc, "CS file:", ui::SharedFont::kSmall) + 5, q + 2 * lh - 8,
         file.substr(file.find_last_of("/\\") + 1), ui::SharedFont::kSmall, value);
  }
  const int versionY = q + 2 * lh + rowsBelow - 8;
  Text(dc, 3, versionY, "version:", ui::SharedFont::kSmall, label);
  Text(dc, TextWidth(dc, "version:", ui::SharedFont::kSmall) + 5, versionY, kProgramVersionText,
       ui::SharedFont::kSmallBold, value);
  const int centre = bottomBox_.right - 1 - 2 * TextWidth(dc, "version:", ui::SharedFont::kSmall) / 3;
  Text(dc, centre, q, "dp/p", ui::SharedFont::kSmall, ui::Rgb(210, 120, 120), ui::TextAlign::kCenter);
  Text(dc, centre, q + lh - 4, ui::TidyNumber("%.2f", MomentumAcceptance()) + "%", ui::SharedFont::kSmall,
       ui::Rgb(180, 70, 70), ui::TextAlign::kCenter);
  Text(dc, centre, q + 2 * (lh - 4), "total", ui::SharedFont::kSmall, ui::Rgb(210, 150, 150),
       ui::TextAlign::kCenter);
  PaintSlide(dc, rowsBelow);
  // A mechanism outside the table gives an empty name instead of a read past its end.
  std::string name = m >= 0 && m < kMechanismCount ? gMechanismNames[m] : "";
  if (m == kProjectileFragmentation && gOptions != nullptr && gOptions->CrossSectionMethod == 0) name += "-AA";
  const int width = TextWidth(dc, name, ui::SharedFont::kMedium);
  // At the foot of the box, but no higher than the row after the version when the box is low.
  const int y = std::max(bottomBox_.bottom - lh + 2, versionY + lh - 4);
  Text(dc, (panelWidth_ - width) / 2, y, name, ui::SharedFont::kMedium, ui::Rgb(50, 50, 255));
}

// Shows the current picture centred in the bottom box, moved down by the height of the text rows.
void TShowSetup::PaintSlide(ui::DC& dc, int rowsBelow) {
  if (advance_) {
    advance_ = false;
    slide_ = (slide_ + 1) % kSetupSlideCount;
  }
  // Cleared before the returns below, so that a picture that is not drawn cannot be clicked.
  pictureRect_ = {};
  if (bottomBox_.Height() <= 0 || ui::ResourceImagePath(kFirstSlide + slide_).isEmpty()) return;
  const QImage picture = ui::ResourceImage(kFirstSlide + slide_);
  const SlideSize size = FitSlide(picture.width(), picture.height(), bottomBox_.Width(), bottomBox_.Height());
  if (size.width == 0) return;
  const int left = bottomBox_.left + bottomBox_.Width() / 2 - size.width / 2;
  const int top = bottomBox_.top + bottomBox_.Height() / 2 - size.height / 2 + (lineHeight_ + rowsBelow - 4);
  pictureRect_ = {left, top, left + size.width, top + size.height};
  dc.StretchImage(picture, pictureRect_);
}

// Handles the command posted by Paint, one event later, when message boxes and recalculations no
// longer run inside a paint. The checks only queue most of their messages; the last call shows
// them.
void TShowSetup::Upkeep() {
  // Cleared at the start, so that a paint caused by the work below can post the next upkeep.
  upkeepPosted_ = false;
  const int m = gSetupShownMechanism;
  if (gOpticsChanged) SendToMain(kCmResetCalculation);
  // A new mechanism may show a compound that no check has seen yet.
  const bool mechanismChanged = m != checkedMechanism_;
  checkedMechanism_ = m;
  if ((ui::gBeamTargetChanged || mechanismChanged) &&
      (IsFusion(m) || IsMechanismActive(kFusionResidue) || IsMechanismActive(kFusionFission)))
    CheckFusionCompound();
  if (gOptions != nullptr && gOptions->AngleTargetStripper == 1 && gTargetBlock != nullptr &&
      gStripperBlock != nullptr) {
    Compound& target = static_cast<BLOCK_Compound*>(gTargetBlock)->Material();
    Compound& stripper = static_cast<BLOCK_Compound*>(gStripperBlock)->Material();
    // With the option on, the stripper follows the target's angle. The user is told only if the
    // stripper has a thickness, as otherwise the change has no visible effect.
    if (stripper.GetAngle() != target.GetAngle()) {
      stripper.SetAngle(target.GetAngle());
      if (stripper.GetThicknessInCurrentUnit() != 0)
        Tell("Angle of stripper has been changed!", "See menu 'Options->Preferences'", mb::kIconInformation);
    }
  }
  // Not over a modal dialog: the check waits for a paint once it has closed.
  if (IsAbrasionFission(m) && !ui::gAbrasionFissionDlgOpen && QApplication::activeModalWidget() == nullptr &&
      gAfFissileRegion != nullptr && gAfFissileRegion->EnsureChangesRegions()) {
    // Marked before the box opens, so the new regions can be painted while it is still on screen.
    InvalidateRect(topBox_, true);
    User().MessageBox(kRegionsRemadeText, kRegionsRemadeCaption, mb::kIconInformation);
  }
  if (gOptionsSaveCount > 2) {
    // Starts the count afresh, so a further write needs three more paints with changes.
    gOptionsSaveCount = 0;
    WriteOptionsFile("", false);
  }
  if (gOpticsChanged) RecalculateOptics();
  ReportCreatedMassFile();
  TellWaitingMessages();
}

// Queues the message instead of showing it, so a check is never held up in the middle by a box.
void TShowSetup::Tell(std::string text, std::string caption, unsigned style) {
  waitingMessages_.push_back({std::move(text), std::move(caption), style});
}

void TShowSetup::TellWaitingMessages() {
  // Under a modal dialog the messages stay queued until an upkeep finds none open.
  if (QApplication::activeModalWidget() != nullptr) return;
  // The queue is emptied before the first box opens: a message added meanwhile waits for the next
  // call, and none is told twice.
  const std::vector<WaitingMessage> messages = std::exchange(waitingMessages_, {});
  for (const WaitingMessage& m : messages) User().MessageBox(m.text, m.caption, m.style);
}

// Rebuilds the compound only if something that determines it differs from the last check.
void TShowSetup::CheckFusionCompound() {
  ui::gBeamTargetChanged = false;
  if (gProjectile == nullptr || gTargetBlock == nullptr || gStripperBlock == nullptr || gFusionCompound == nullptr)
    return;
  Compound& target = static_cast<BLOCK_Compound*>(gTargetBlock)->Material();
  Compound& stripper = static_cast<BLOCK_Compound*>(gStripperBlock)->Material();
  // The target counts with its fusion component, the stripper with its first one; then come the
  // projectile, its energy and both thicknesses. The values are compared exactly, so the slightest
  // change counts.
  const std::array<double, 6> signature = {
      MaterialCode(target, target.GetComponent(target.GetFusionComponent())),
      MaterialCode(stripper, stripper.GetComponent(0)),
      gProjectile->GetN() * 1000.0 + gProjectile->GetZ() * 10.0,
      gProjectile->GetEnergy(),
      gTargetBlock->MaterialThickness(),
      gStripperBlock->MaterialThickness()};
  if (signature == fusionSignature_) return;
  fusionSignature_ = signature;
  // The compound is reset before the table is filled and before its state is looked up, so both
  // steps see the new nucleus.
  gFusionCompound->Reset(*gProjectile, target);
  FillFusionTargetTable();
  InvalidateRect(topBox_, true);  // the paint that found the check due showed the old compound
  if (GetNuclideState(*gFusionCompound) <= 0)
    Tell("This compound nucleus doesn't exist!", "\"" + std::string(kProductName) + "\" -  Attention!",
         mb::kIconInformation);
}

void TShowSetup::ReportCreatedMassFile() {
  if (gMassModel == nullptr || !gMassModel->Created()) return;
  // Cleared at once, so that the creation is reported a single time.
  gMassModel->ClearCreated();
  // A first run creates it as a matter of course.
  if (!gUserSettingsAbsent)
    Tell("User's mass excess file has been created on the base of AME2016 database", gMassModel->Path(),
         mb::kIconInformation);
  // Called on a first run as well, when the message above is left out; an empty callback is
  // skipped.
  if (showDistributionInfo_) showDistributionInfo_();
}

}  // namespace zefa
