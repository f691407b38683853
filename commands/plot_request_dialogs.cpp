/*
 * Asks the user for what a plot needs just before it is drawn, and hands the answers back through
 * references the caller passed to the constructor. The nucleus and material dialogs work on the
 * caller's objects while they are open; the block-selection and block-choice dialogs write to the
 * caller's variables only on OK. The last answers for the abscissa, the class, the widths box and
 * the block behind the stripper live in globals of the header, which SetupWindow brings into range
 * before it shows them.
 */
#include "commands/plot_request_dialogs.h"

#include <algorithm>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "platform/ui/button_glyphs.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr int kProjectileButton = 18401;
constexpr int kMaterialButton = 18402;
constexpr int kNucleusText = 18403;
constexpr int kMaterialText = 18404;
constexpr int kMicronRadio = 18405;
constexpr int kMgPerCm2Radio = 18406;
constexpr double kPlotMaterialThickness = 10.0;

constexpr int kFirstAbscissaRadio = 18761;
constexpr int kFissionAbscissa = 6;
constexpr int kAbscissaCount = 7;
constexpr int kCurrentClassRadio = 18771;
constexpr int kPreviousClassRadio = 18772;
constexpr int kGenerateWidthsBox = 18773;

constexpr int kMaterialList = 509;

bool IsFissionType(int mechanism) { return mechanism >= 2 && mechanism <= 7; }

// The enabled matter blocks from `first` on.
std::vector<BLOCK*> MatterBlocksFrom(BLOCK* first) {
  std::vector<BLOCK*> blocks;
  // A null `first` gives an empty list. Only the steps after it go through NextEnabled, so the
  // caller answers for `first` itself being enabled.
  for (BLOCK* b = first; b != nullptr; b = b->NextEnabled())
    if (b->IsMatter()) blocks.push_back(b);
  return blocks;
}

}  // namespace

// TAngStrPlotDlg

TAngStrPlotDlg::TAngStrPlotDlg(QWidget* parent, Celement& nucleus, Compound& material, int resourceId)
    : Dialog(parent, resourceId), nucleus_(nucleus), material_(material) {
  OnCommand(kProjectileButton, [this] {
    // The dialog gets the caller's nucleus itself and no copy is kept here, so Cancel of the outer
    // dialog does not bring the old one back.
    TCNSDlg(this, nucleus_, "Projectile", 10, nullptr, false, kChooseNucleusDialog).Execute();
    ShowTexts();
  });
  OnCommand(kMaterialButton, [this] {
    TThicknessDlg(this, material_, "Material", 1).Execute();
    ShowTexts();
  });
}

void TAngStrPlotDlg::SetupWindow() { ShowTexts(); }

void TAngStrPlotDlg::ShowTexts() {
  SetText(kNucleusText, nucleus_.GetText(0));
  SetText(kMaterialText, material_.GetText(0));
}

// TURangePlotDlg

TURangePlotDlg::TURangePlotDlg(QWidget* parent, Celement& nucleus, Compound& material, int resourceId)
    : TAngStrPlotDlg(parent, nucleus, material, resourceId) {}

void TURangePlotDlg::SetupWindow() {
  TAngStrPlotDlg::SetupWindow();
  SetChecked(kMgPerCm2Radio, true);
}

void TURangePlotDlg::CmOk() {
  // OK replaces whatever thickness the material dialog left: 10.0 in micron when that radio is on,
  // otherwise 10.0 in mg/cm2.
  material_.SetThickness(kPlotMaterialThickness, IsChecked(kMicronRadio) ? kMicron : kMgPerCm2);
  TAngStrPlotDlg::CmOk();
}

// TDebugPlotDlg

TDebugPlotDlg::TDebugPlotDlg(QWidget* parent, int& abscissa, int& d4Class, int resourceId)
    : Dialog(parent, resourceId), abscissa_(abscissa), class_(d4Class) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TDebugPlotDlg::SetupWindow() {
  fission_ = IsFissionType(gOptions->MainMechanism);
  // A remembered 6 falls back to 0 when the mechanism is outside 2..7, because that radio is
  // disabled below.
  if (!fission_ && gDebugPlotAbscissa == kFissionAbscissa) gDebugPlotAbscissa = 0;
  gDebugPlotAbscissa = std::clamp(gDebugPlotAbscissa, 0, kAbscissaCount - 1);
  SetChecked(kFirstAbscissaRadio + gDebugPlotAbscissa, true);
  SetChecked(gDebugPlotD4Class == 1 ? kPreviousClassRadio : kCurrentClassRadio, true);
  ShowControl(kGenerateWidthsBox, !fission_);
  SetChecked(kGenerateWidthsBox, gDebugPlotGenerateWidths != 0);
  EnableControl(kFirstAbscissaRadio + kFissionAbscissa, fission_);
}

void TDebugPlotDlg::CmOk() {
  for (int k = 0; k < kAbscissaCount; ++k)
    if (IsChecked(kFirstAbscissaRadio + k)) gDebugPlotAbscissa = k;
  gDebugPlotD4Class = IsChecked(kPreviousClassRadio) ? 1 : 0;
  // Abscissa 6 is not accepted with the previous class: the return comes before Dialog::CmOk and
  // before the caller's variables are written, though the remembered globals already hold the new
  // choice.
  if (gDebugPlotAbscissa == kFissionAbscissa && gDebugPlotD4Class == 1) return;
  abscissa_ = gDebugPlotAbscissa;
  class_ = gDebugPlotD4Class;
  // The box is hidden for mechanisms 2..7, so its state is not read then and the remembered value
  // stays.
  if (!fission_) gDebugPlotGenerateWidths = IsChecked(kGenerateWidthsBox) ? 1 : 0;
  Dialog::CmOk();
}

// TInputNumberDlg

TInputNumberDlg::TInputNumberDlg(QWidget* parent, BLOCK*& block, int resourceId)
    : Dialog(parent, resourceId), block_(block) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

std::vector<BLOCK*> TInputNumberDlg::ListedBlocks() const {
  return MatterBlocksFrom(gStripperBlock ? gStripperBlock->NextEnabled() : nullptr);
}

void TInputNumberDlg::SetupWindow() {
  const std::vector<BLOCK*> blocks = ListedBlocks();
  std::vector<std::string> labels;
  for (const BLOCK* b : blocks) labels.push_back(b->GetLabel());
  FillList(kMaterialList, labels);
  int& index = RememberedIndex();
  if (index < 0) {
    const auto holding = std::find_if(blocks.begin(), blocks.end(), [](BLOCK* b) { return HoldsMatter(*b); });
    index = holding == blocks.end() ? 0 : static_cast<int>(holding - blocks.begin());
  }
  // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs low <= high. A
  // remembered 5 with three blocks becomes 2. `index` is a reference, so the corrected value is
  // remembered even after Cancel.
  index = std::clamp(index, 0, std::max(static_cast<int>(labels.size()) - 1, 0));
  SelectIndex(kMaterialList, index);
}

void TInputNumberDlg::CmOk() {
  int& index = RememberedIndex();
  index = std::max(SelectedIndex(kMaterialList), 0);
  // The list is built again rather than kept from SetupWindow; the index fits only while the line
  // stays unchanged under the open dialog.
  const std::vector<BLOCK*> blocks = ListedBlocks();
  block_ = index < static_cast<int>(blocks.size()) ? blocks[index] : gTargetBlock;
  Dialog::CmOk();
}

// TInputAfterMaterialDlg

TInputAfterMaterialDlg::TInputAfterMaterialDlg(QWidget* parent, BLOCK*& block, int resourceId)
    : TInputNumberDlg(parent, block, resourceId) {}

std::vector<BLOCK*> TInputAfterMaterialDlg::ListedBlocks() const { return MatterBlocksFrom(gTargetBlock); }

void TInputAfterMaterialDlg::SetupWindow() {
  // Starting from 0 instead of -1 skips the base's search for a block holding matter, so the first
  // listed block is offered each time.
  index_ = 0;
  TInputNumberDlg::SetupWindow();
  SetCaption("Charge Distribution plot AFTER:");
}

}  // namespace zefa::ui
