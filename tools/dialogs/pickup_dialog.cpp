/*
 * Runs the nucleon pick-up window from typed settings to a written CSEV file. Numbers and radio
 * buttons write straight into gOptions, apart from the manual cross section, which the dialog
 * keeps, and each such change clears calculated_. OK fills the table of the current mode from the
 * beam and target globals, Save writes that table, and the view and plot buttons work on the
 * written file. The flags calculated_ and saved_ hold this order; ShowState turns them into
 * enabled buttons and the file line, so a method that changes them ends by calling it.
 */
#include "tools/dialogs/pickup_dialog.h"

#include <algorithm>
#include <filesystem>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "editors/fission/cross_section_file_plot.h"
#include "editors/fission/csev_file_dialog.h"
#include "foundation/compound.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/colour.h"
#include "platform/ui/shell_open.h"
#include "settings/option_groups.h"
#include "settings/program_paths.h"
#include "tools/dialogs/evaporation_calculator_dialog.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

constexpr unsigned kPickupOptionGroup = 29;
constexpr int kPickupNumberLimit = 30;
constexpr const char* kNoCsevFile = "no file";

// The target as the beam abrades it: the own fireball takes the target nucleus as
// its beam and a one-element material of the beam's Z and mass number as its target.
std::unique_ptr<Fireball> ReversedFireball() {
  auto fireball = std::make_unique<Fireball>(&gFireballSettings);
  // With no beam or no target the fireball is returned without Update, but never null, so
  // CmCalculate can dereference targetFireball_ unchecked.
  if (gProjectile == nullptr || gTargetBlock == nullptr) return fireball;
  Compound& material = gTargetBlock->Material();
  // material refers to the live target block, so its contents are put aside here and put back once
  // Update has run.
  const Compound savedMaterial(material);
  // Both exchanged partners are built first: the Cproj reads component 0 before material is
  // overwritten, and beamMaterial reads gProjectile while it still points to the beam.
  Cproj target(material.GetComponentZ(0), material.GetComponentN(0), material.GetComponentZ(0),
               gProjectile->GetEnergy(), 1.0, kPnA);
  Compound beamMaterial(gProjectile->GetZ(), 1.0, kMgPerCm2);
  beamMaterial.SetComponentMass(0, gProjectile->GetA());
  material = beamMaterial;
  {
    // The braces end the exchange right after Update; target is a local, so the global must not
    // keep pointing to it.
    ScopedValue<Cproj*> beam(gProjectile, &target);
    fireball->Update();
  }
  material = savedMaterial;
  return fireball;
}

}  // namespace

// The tables stand in the order of modes 1 to 3, by which CurrentTable indexes them: mode 2 reads
// tables_[1].
TPickupDlg::TPickupDlg(QWidget* parent)
    : Dialog(parent, kPickupDialog),
      tables_{MakePickupTable(kPickupProtons), MakePickupTable(kPickupNeutrons),
              MakePickupTable(kPickupProtonsAndNeutrons)},
      targetFireball_(ReversedFireball()) {
  SetBackgroundColour(Rgb(195, 195, 200));
  SetStaticTextColour(Rgb(40, 0, 0));
  fileDialog_.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  fileDialog_.filter = "EvapCS files (*.csev)|*.csev|";
  fileDialog_.defaultExtension = "csev";
  ProgramOptions& o = *gOptions;
  // The handlers keep these addresses, so the ProgramOptions object that gOptions points to now
  // has to outlive the dialog.
  const std::array<std::pair<int, double*>, 6> numbers = {{{kPickupAbrasionEnergy, &o.ProtonPickupEabrasion},
                                                           {kPickupPickedEnergy, &o.ProtonPickupEpickup},
                                                           {kPickupStartEnergy, &o.ProtonPickupEstart},
                                                           {kPickupWidthEdit, &o.ProtonPickupWidth},
                                                           {kPickupLambdaEdit, &o.ProtonPickupLambda},
                                                           {kPickupManualEdit, &manualCrossSection_}}};
  for (const auto& [id, member] : numbers) OnChange(id, [this, id, member] { ReadNumber(id, *member); });
  // Radio ids run with the modes: mode 1 gives 12581 and mode 3 gives 12583.
  for (int mode = kPickupProtons; mode <= kPickupProtonsAndNeutrons; ++mode)
    OnCommand(kPickupProtonRadio + mode - 1, [this, mode] { ChooseMode(mode); });
  OnCommand(kPickupGeometricalRadio, [this] { ChooseCrossSectionMode(kPickupGeometrical); });
  OnCommand(kPickupManualRadio, [this] { ChooseCrossSectionMode(kPickupManual); });
  OnCommand(kPickupSave, [this] { CmSave(); });
  OnCommand(kPickupView, [this] { (new TListWin(nullptr, CsevPath(), true))->show(); });
  OnCommand(kPickupPlotCS, [this] { PlotCrossSectionFile(this, CsevPath(), kPlotCrossSections, false); });
  OnCommand(kPickupPlotExcitation, [this] { PlotCrossSectionFile(this, CsevPath(), kPlotExcitationEnergies, false); });
}

TPickupDlg::~TPickupDlg() = default;

void TPickupDlg::CmHelp() { OpenHelpContext(kPickupDialog); }

void TPickupDlg::SetupWindow() {
  SetChecked(kPickupMakeDefault, false);
  const ProgramOptions& o = *gOptions;
  SetText(kPickupAbrasionEnergy, TidyNumber("%.4g", o.ProtonPickupEabrasion));
  SetText(kPickupPickedEnergy, TidyNumber("%.4g", o.ProtonPickupEpickup));
  SetText(kPickupStartEnergy, TidyNumber("%.4g", o.ProtonPickupEstart));
  SetText(kPickupWidthEdit, TidyNumber("%.4g", o.ProtonPickupWidth));
  SetText(kPickupLambdaEdit, TidyNumber("%.4g", o.ProtonPickupLambda));
  SetText(kPickupManualEdit, TidyNumber("%.4g", manualCrossSection_));
  // A stored mode out of range checks the nearest button: 0 gives 12581, 7 gives 12583.
  SetChecked(kPickupProtonRadio + std::clamp(o.ProtonPickupMode, 1, 3) - 1);
  SetChecked(o.ProtonPickupCS == kPickupGeometrical ? kPickupGeometricalRadio : kPickupManualRadio);
  EnableControl(kPickupAbrasionEnergy, false);
  // Only the stored name is judged here, not whether such a file exists on disk.
  fileValid_ = !gPaths[kCsevFilePath].empty() && gPaths[kCsevFilePath] != kNoCsevFile;
  // ChooseCrossSectionMode returns at once until the dialog is ready, so this has to precede the
  // call below, which sets the manual controls and shows the first state.
  SetReady(true);
  ChooseCrossSectionMode(o.ProtonPickupCS);
}

// Reads at most the first 30 characters of the edit. Clearing both flags enables OK again and
// disables Save, view and plots.
void TPickupDlg::ReadNumber(int id, double& member) {
  member = CellDouble(Text(id).substr(0, kPickupNumberLimit));
  calculated_ = saved_ = false;
  ShowState();
}

void TPickupDlg::ChooseMode(int mode) {
  if (!IsReady()) return;
  gOptions->ProtonPickupMode = mode;
  // saved_ stays as it is, so view and plots remain enabled for the file last written while OK has
  // to fill the table of the new mode.
  calculated_ = false;
  ShowState();
}

void TPickupDlg::ChooseCrossSectionMode(int mode) {
  if (!IsReady()) return;
  gOptions->ProtonPickupCS = mode;
  EnableControl(kPickupManualEdit, mode == kPickupManual);
  EnableControl(kPickupManualLabel, mode == kPickupManual);
  calculated_ = false;
  ShowState();
}

std::vector<PickupChannel>& TPickupDlg::CurrentTable() {
  return tables_[std::clamp(gOptions->ProtonPickupMode, 1, 3) - 1];
}

PickupSystem TPickupDlg::System() const {
  PickupSystem s;
  // This assigns the whole struct, with zeros for the target, so it has to come before the target
  // fields are filled.
  if (gProjectile != nullptr) s = {gProjectile->GetZ(), gProjectile->GetN(), gProjectile->GetEnergy(), 0, 0};
  if (gTargetBlock != nullptr) {
    s.targetZ = gTargetBlock->Material().GetComponentZ(0);
    s.targetN = gTargetBlock->Material().GetComponentN(0);
  }
  return s;
}

void TPickupDlg::CmCalculate() {
  if (calculated_) return;
  std::vector<PickupChannel>& table = CurrentTable();
  PickupGeometry geometry;
  // The two energies are needed only to make the call; just the returned value goes on, 0 without
  // a beam fireball.
  geometry.beamSide = [](int A) {
    double eLow = 0, eHigh = 0;
    return gFireball ? PrefragmentExcitationDistribution(*gFireball, A, eLow, eHigh, true) : 0.0;
  };
  geometry.targetSide = [this](int A) {
    double eLow = 0, eHigh = 0;
    return PrefragmentExcitationDistribution(*targetFireball_, A, eLow, eHigh, false);
  };
  bool unweighted = false;
  statistics_ = CalculatePickupChannels(table, System(), *gOptions, manualCrossSection_, &geometry, &unweighted);
  // The run still counts as calculated, so a table of zeros can be saved; typing another Lambda
  // clears calculated_ and allows a new run.
  if (unweighted)
    User().MessageBox("No channel has a pick-up weight (is Lambda 0?): every cross section is 0 mb.",
                      EvaporationAttentionCaption(), mb::kOk | mb::kIconInformation);
  calculated_ = true;
  saved_ = false;
  ShowState();
}

std::string TPickupDlg::CsevPath() const {
  std::string path = gPaths[kCsevFilePath];
  MakeAbsolutePath(path, gCrossSectionFolder);
  return path;
}

void TPickupDlg::CmSave() {
  fileDialog_.initialFolder = gCrossSectionFolder;
  fileDialog_.fileName = fileValid_ ? CsevPath() : "";
  if (!ChooseFileToSave(fileDialog_)) {
    fileValid_ = false;
    ShowState();
    return;
  }
  // BuildName works on a copy, which leaves the material of the target block alone.
  Compound material = gTargetBlock != nullptr ? gTargetBlock->Material() : Compound();
  const std::string text = PickupCsevText(CurrentTable(), System(), gProjectile ? gProjectile->GetText() : "",
                                          material.BuildName(), *gOptions, manualCrossSection_);
  // View and plots take their path from gPaths[kCsevFilePath], handed over here, not from
  // fileDialog_. If writing fails, both flags keep their earlier values.
  if (WritePickupCsevFile(fileDialog_.fileName, text, gCrossSectionFolder, gPaths[kCsevFilePath])) {
    fileValid_ = saved_ = true;
  } else {
    User().MessageBox("Can't write the file " + fileDialog_.fileName, EvaporationAttentionCaption(),
                      mb::kOk | mb::kIconError);
  }
  ShowState();
}

void TPickupDlg::ShowState() {
  auto quiet = SuspendNotifications();
  // After a calculation OK is off, Save on and these three off; saving turns them on, and typing a
  // number then leaves only OK enabled.
  for (int id : {kPickupView, kPickupPlotCS, kPickupPlotExcitation}) EnableControl(id, saved_);
  EnableControl(kIdOk, !calculated_);
  EnableControl(kPickupSave, calculated_);
  SetText(kPickupCount, Format("%d", statistics_.count));
  SetText(kPickupSum, TidyNumber("%.4g", statistics_.crossSectionSum));
  std::string name = " ";
  if (calculated_ && !saved_) name = "it is necessary to write results to file!";
  else if (fileValid_ || calculated_) name = std::filesystem::path(gPaths[kCsevFilePath]).filename().string();
  SetText(kPickupFileName, name);
}

void TPickupDlg::CmCancel() {
  // The controls have already changed gOptions, and closing does not undo that; the check box only
  // decides whether the option group is marked as changed.
  if (IsChecked(kPickupMakeDefault)) MarkOptionGroupChanged(kPickupOptionGroup);
  Dialog::CmCancel();
}

void RegisterPickupDialog() {
  RegisterModelessDialog<TPickupDlg>(kPickupDialog);
}

}  // namespace zefa::ui
