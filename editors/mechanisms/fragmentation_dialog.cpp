/*
 * Runs the fragmentation model window: velocity and width methods, their coefficients, and results
 * for the current fragment and beam energy. LiveCells and LiveSwitches tie a control id to the
 * address of its setting, so loops can fill the controls and write edits straight into the shared
 * settings. The method, switch and cell handlers store a change and then call ComputeResults,
 * which reads the settings, not the cells. CmCancel restores the copy made in SetupWindow, while
 * the cross-section choice and EPAX coefficients wait for CmOk. Convolution must serve velocity
 * and width together, so the method handlers and CmOk keep the pair in step.
 */
#include "editors/mechanisms/fragmentation_dialog.h"

#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/command_ids.h"
#include "platform/system/file_text.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "reactions/prefragment_search.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/mechanisms/convolution_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "editors/mechanisms/friedman_width_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "editors/mechanisms/reaction_text.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/model_ranges.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fragmentation_parametrisations.h"
#include "reactions/momentum_width.h"
#include "reactions/parallel_momentum.h"
#include "reactions/production_cross_section.h"
#include "reactions/two_body_tables.h"
#include "reactions/velocity_file.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr int kVelocityMethods = kVelocityMethodCount;
constexpr int kWidthMethods = 4;
constexpr int kFragmentationOptionGroup = 7;
constexpr int kHelpContext = 18820;
constexpr int kEpaxCells = 5;
constexpr const char* kFragmentationAttention = "\"ZEFA++\" -  Attention!";
// The cell of the width of each width model.
constexpr std::array<int, kWidthMethods> kWidthCells = {kWidthFirst, kWidthFirst + 2, kWidthFirst + 3, kWidthFirst + 4};

// A number cell bound to a live setting, with its format, name and range.
struct NumberCell {
  int id;
  // Address of the setting itself, so writing through it changes the live value at once.
  double* field;
  const char* format;
  const char* name;
  QuantityRange range;
};

// Built afresh on each call, because some addresses come from gOptions and must follow the object
// it points to at that moment.
std::vector<NumberCell> LiveCells() {
  FragmentationSettings& f = gFragmentationSettings;
  ProgramOptions& o = *gOptions;
  return {{kVelocityRatioCell, &f.velocityRatio, "%.4f", "V fragment / V beam", kNonNegativeRange},
          {kBindingEnergyCell, &f.bindingEnergy, "%.2f", "Bn", InUnit(kNonNegativeRange, "MeV")},
          {kVelocityShiftCell, &f.velocityShift, "%.4f", "Shift s", kAnyNumber},
          {kSurfaceCell, &gFireballSettings.surfaceCoefficient, "%.3f", "g", InUnit(kNonNegativeRange, "MeV/fm2")},
          {kMorrisseyCell, &o.KMorr, "%.4f", "K at Afrag = Aproj", InUnit(kNonNegativeRange, "MeV")},
          {kMorrisseyHalfCell, &o.KMorrHalf, "%.4f", "K at Afrag = Aproj / 2", InUnit(kNonNegativeRange, "MeV")},
          {kSigma0Cell, &f.goldhaberSigma0, "%.1f", "sigma0", InUnit(kMomentumWidthRange, "MeV/c")},
          {kSigmaMCell, &f.morrisseySigma, "%.1f", "Coefficient of [2]", kMomentumWidthRange},
          {kSigmaConvolutionCell, &f.convolutionSigma, "%.1f", "Coefficient of [4]", kConvolutionSigmaRange},
          {kSigmaDCell, &f.sigmaD, "%.1f", "Perpendicular coefficient", kMomentumWidthRange}};
}

// The check boxes bound to live switches.
std::vector<std::pair<int, int*>> LiveSwitches() {
  ProgramOptions& o = *gOptions;
  return {{kVelocityExceed, &gFragmentationSettings.velocityExceed},
          {kVelocitySymmetry, &o.VelocitySymmetry},
          {kPfaff, &o.Pfaff},
          {kChargeExchangePfaff, &o.ChargeExchangePfaff},
          {kRamiPrefragment, &o.RamiPrefragment},
          {kCoulombCorrection, &o.SigmaCorr[0]},
          {kMassCorrection, &o.SigmaCorr[1]}};
}

// The order matches kEpaxFormats and kEpaxNames by index: entry 2 is Up0, shown as U1 with four
// decimals.
std::array<double*, kEpaxCells> EpaxFields() {
  EpaxUserCoefficients& c = gEpaxUserCoefficients;
  return {&c.Norm, &c.Un, &c.Up0, &c.Up1, &c.Up2};
}
constexpr std::array<const char*, kEpaxCells> kEpaxFormats = {"%.4f", "%.4f", "%.4f", "%.4g", "%.4g"};
constexpr std::array<const char*, kEpaxCells> kEpaxNames = {"U_norm", "Un", "U1", "U2", "U3"};

const std::vector<std::string> kCrossSectionLines(kFragmentationMethodLabels.begin(),
                                                  kFragmentationMethodLabels.end());

double FragmentationBeamEnergy() { return gProjectile->GetEnergy(); }

}  // namespace

TFragmentationDlg::TFragmentationDlg(QWidget* parent) : Dialog(parent, kFragmentationModelDialog) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (int i = 0; i < kVelocityMethods; ++i) OnCommand(kVelocityMethodFirst + i, [this] { VelocityMethodChanged(); });
  for (int i = 0; i < kWidthMethods; ++i) OnCommand(kWidthMethodFirst + i, [this] { WidthMethodChanged(); });
  for (const auto& [id, field] : LiveSwitches()) OnCommand(id, [this] { SwitchesChanged(); });
  for (const NumberCell& cell : LiveCells()) {
    // The binding energy has its own handler, which shows a dash for text that cannot be read
    // instead of keeping the old ratio on screen.
    if (cell.id == kBindingEnergyCell)
      OnChange(cell.id, [this] { BindingEnergyChanged(); });
    else
      OnChange(cell.id, [this] { CellsChanged(); });
  }
  OnChange(kAsymmetryCell, [this] { AsymmetryChanged(); });
  OnChange(kCrossSectionCombo, [this] { CrossSectionDependents(); });
  for (int id : {kConvolutionSettings, kWidthConvolutionSettings}) OnCommand(id, [this] { CmConvolutionSettings(); });
  OnCommand(kFriedmanSettings, [this] { CmFriedmanSettings(); });
  OnCommand(kEvaporationOptions, [this] { CmEvaporationOptions(); });
  OnCommand(kExcitationOptions, [this] { CmExcitationOptions(); });
  OnCommand(kWriteVelocityFile, [this] { CmWriteVelocityFile(); });
  OnCommand(kWidthHelp, [] { OpenHelpDocument("9_4/9_4_1/9_4_1.pdf"); });
  OnCommand(kCmChildDialogChanged, [this] { NotifyParent(); });
}

void TFragmentationDlg::SetupWindow() {
  std::string line = ReactionLineText();
  if (gSettingNucleus->IsSetting()) line += "[beam]";
  SetText(kFragmentationReactionLine, line);
  const ProgramOptions& o = *gOptions;
  // Filled by position, so the order here must follow the members of the saved structure. It comes
  // before FillCells so that nothing written during setup gets into the copy.
  saved_ = {o.VelocityMethod, o.MomentumMethod, o.RamiPrefragment, o.KMorr,   o.KMorrHalf,
            o.VelocitySymmetry, o.Pfaff,       o.ChargeExchangePfaff, o.MomentumAsymmetry, o.SigmaCorr,
            gFragmentationSettings, gFireballSettings.surfaceCoefficient};
  FillCells();
  ShowTwoBody();
  // ComputeResults and the button handlers return at once until this is set, so it stands before
  // the calls that show the first results.
  SetReady(true);
  VelocityDependents();
  WidthDependents();
  EnableControl(kSurfaceCell, false);
  BindingEnergyChanged();
  CrossSectionDependents();
  ComputeResults();
  if (auto* pages = Control<QTabWidget>(kFragmentationPages)) pages->setCurrentIndex(0);
  // Set last: until then the method handlers do not show their message or change the partner
  // method.
  setUp_ = true;
}

void TFragmentationDlg::FillCells() {
  const ProgramOptions& o = *gOptions;
  for (const NumberCell& cell : LiveCells()) {
    SetNumberField(cell.id, cell.name, cell.range);
    SetText(cell.id, TidyNumber(cell.format, *cell.field));
  }
  for (const auto& [id, field] : LiveSwitches()) SetChecked(id, *field == 1);
  // Its range is told with its own message as it is typed.
  SetNumberField(kAsymmetryCell, "alpha", kAsymmetryRange);
  SetText(kAsymmetryCell, TidyNumber("%.4f", o.MomentumAsymmetry));
  SetChecked(kVelocityMethodFirst + std::clamp(o.VelocityMethod, 0, kVelocityMethods - 1));
  SetChecked(kWidthMethodFirst + std::clamp(o.MomentumMethod, 0, kWidthMethods - 1));
  FillList(kCrossSectionCombo, kCrossSectionLines);
  SelectIndex(kCrossSectionCombo, std::clamp(o.CrossSectionMethod, 0, static_cast<int>(kCrossSectionLines.size()) - 1));
  const std::array<double*, kEpaxCells> epax = EpaxFields();
  for (int i = 0; i < kEpaxCells; ++i) {
    SetNumberField(kEpaxCellFirst + i, kEpaxNames[i], kAnyNumber);
    SetText(kEpaxCellFirst + i, TidyNumber(kEpaxFormats[i], *epax[i]));
  }
  SetChecked(kEpaxLightFragments, gEpaxUserCoefficients.LightFragmentFactors == 1);
  SetChecked(kAbrasionAblationFast, o.AAFast == 1);
  SetChecked(kFragmentationMakeDefault, false);
}

// Shows the two-body kinematics with the residue found from conservation of protons and neutrons,
// using the first component of the target. For 48Ca (20, 28) on 9Be (4, 5) with fragment 40S (16,
// 24) the residue has Z = 8 and N = 9.
void TFragmentationDlg::ShowTwoBody() {
  const Cproj& projectile = *gProjectile;
  const Celement& target = gTargetBlock->Material().GetComponent(0);
  Celement fragment(*gSettingNucleus);
  const int zResidue = projectile.GetZ() + target.GetZ() - fragment.GetZ();
  const int nResidue = projectile.GetN() + target.GetN() - fragment.GetN();
  // Clamped because the object is built before the limits are tested.
  Celement residue(std::clamp(zResidue, 0, 200), std::clamp(nResidue, 0, 500));
  // A fragment that leaves no valid residue, such as Z = 24 from 20 + 4, is replaced by elastic
  // scattering: the projectile leaves as the fragment and the target as the residue.
  if (zResidue < 1 || zResidue > 200 || nResidue < 0 || nResidue > 500) {
    fragment = projectile;
    residue = target;
  }
  // The stored angle is in milliradians: 10 becomes 0.01 rad, shown as 0.6 degrees.
  const double angle = RadToDeg(gBeamAngleX * 0.001);
  const double ratio = TwoBodyVelocityRatio(FragmentationBeamEnergy(), projectile, target, fragment, residue, angle);
  SetText(kTwoBodyRatio, ratio > 0 ? Format("%.3f", ratio) : std::string("N/A"));
  SetText(kTwoBodyAngle, Format("%.1f", angle));
  const double mp = projectile.GetAtomicMass();
  SetText(kCentreOfMassRatio, Format("%.3f", mp / (mp + target.GetAtomicMass())));
}

// Returns the offset of the first checked button, or 0 when none is checked, so the result is
// usable as a method index.
int TFragmentationDlg::CheckedIndex(int first, int count) const {
  for (int i = 0; i < count; ++i)
    if (IsChecked(first + i)) return i;
  return 0;
}

// Opens the inputs that belong to the selected velocity method. It reads the setting, not the
// buttons, so the method must be stored first.
void TFragmentationDlg::VelocityDependents() {
  const int method = gOptions->VelocityMethod;
  EnableControl(kVelocityRatioCell, method == kVelocityConstant);
  EnableControl(kBindingEnergyCell, method == kVelocityBorrel);
  EnableControl(kVelocityShiftCell, method == kVelocityBorrel);
  EnableControl(kRamiPrefragment, method == kVelocityRami);
  EnableControl(kMorrisseyCell, method == kVelocityMorrissey);
  EnableControl(kMorrisseyHalfCell, method == kVelocityMorrissey);
  EnableControl(kVelocityExceed, method != kVelocityTwoBody);
}

void TFragmentationDlg::WidthDependents() {
  const int method = gOptions->MomentumMethod;
  EnableControl(kSigma0Cell, method == kWidthGoldhaber);
  EnableControl(kSigmaMCell, method == kWidthMorrissey);
  EnableControl(kSigmaConvolutionCell, method == kWidthConvolution);
  EnableControl(kAsymmetryCell, method != kWidthConvolution);
  EnableControl(kCoulombCorrection, method != kWidthFriedman);
  EnableControl(kMassCorrection, method != kWidthFriedman);
}

// Item 3 is the choice with user coefficients. For other items the coefficients stay readable but
// locked.
void TFragmentationDlg::CrossSectionDependents() {
  const bool user = SelectedIndex(kCrossSectionCombo) == 3;
  for (int i = 0; i < kEpaxCells; ++i) SetReadOnly(kEpaxCellFirst + i, !user);
  EnableControl(kEpaxLightFragments, user);
}

// Keeps the convolution method paired: choosing it for the velocity moves the width to convolution
// as well, and leaving it moves the width to Goldhaber. A change between two other methods, such
// as Rami to Morrissey, leaves a width that is not convolution alone.
void TFragmentationDlg::VelocityMethodChanged() {
  if (!IsReady()) return;
  ProgramOptions& o = *gOptions;
  o.VelocityMethod = CheckedIndex(kVelocityMethodFirst, kVelocityMethods);
  VelocityDependents();
  if (setUp_) {
    const bool convolution = o.VelocityMethod == kVelocityConvolution;
    if (convolution != (o.MomentumMethod == kWidthConvolution)) {
      User().MessageBox(convolution ? "Momentum width calculation has been changed to the [4]-\"Convolution\" method!"
                                    : "Momentum width calculation has been changed to the [1]-\"Goldhaber\" method!",
                        kFragmentationAttention, mb::kOk | mb::kIconInformation);
      o.MomentumMethod = convolution ? kWidthConvolution : kWidthGoldhaber;
      SetChecked(kWidthMethodFirst + o.MomentumMethod);
      WidthDependents();
    }
  }
  ComputeResults();
}

// The mirror of VelocityMethodChanged, except that leaving convolution moves the velocity to
// Morrissey.
void TFragmentationDlg::WidthMethodChanged() {
  if (!IsReady()) return;
  ProgramOptions& o = *gOptions;
  o.MomentumMethod = CheckedIndex(kWidthMethodFirst, kWidthMethods);
  WidthDependents();
  if (setUp_) {
    const bool convolution = o.MomentumMethod == kWidthConvolution;
    if (convolution != (o.VelocityMethod == kVelocityConvolution)) {
      User().MessageBox(convolution ? "Fragment Velocity calculation has been changed to the [C]-\"Convolution\" method!"
                                    : "Mean Fragment Velocity calculation has been changed to the [E]-\"Morrissey\" method!",
                        kFragmentationAttention, mb::kOk | mb::kIconInformation);
      o.VelocityMethod = convolution ? kVelocityConvolution : kVelocityMorrissey;
      SetChecked(kVelocityMethodFirst + o.VelocityMethod);
      VelocityDependents();
    }
  }
  ComputeResults();
}

void TFragmentationDlg::SwitchesChanged() {
  if (!IsReady()) return;
  for (const auto& [id, field] : LiveSwitches()) *field = IsChecked(id) ? 1 : 0;
  WidthDependents();
  ComputeResults();
}

// Reads all the bound cells, not just the edited one. Text that cannot be read is skipped and its
// setting keeps the last good value.
void TFragmentationDlg::CellsChanged() {
  for (const NumberCell& cell : LiveCells())
    if (const std::optional<double> value = FieldNumber(cell.id)) *cell.field = *value;
  ComputeResults();
}

void TFragmentationDlg::BindingEnergyChanged() {
  const std::optional<double> bindingEnergy = FieldNumber(kBindingEnergyCell);
  if (!bindingEnergy) {
    SetText(kRatioA, "-");
    return;
  }
  gFragmentationSettings.bindingEnergy = *bindingEnergy;
  ShowModelARatio();
}

void TFragmentationDlg::AsymmetryChanged() {
  const std::optional<double> typed = FieldNumber(kAsymmetryCell);
  if (!typed) return;
  gOptions->MomentumAsymmetry = *typed;
  ComputeResults();
}

// Asks for the Borrel velocity whichever method is selected, so the ratio can be compared with the
// other models.
void TFragmentationDlg::ShowModelARatio() {
  const double ratio = FragmentVelocityRatioByModel(*gProjectile, *gSettingNucleus, FragmentationBeamEnergy(),
                                                    kVelocityBorrel, true, gTargetBlock->Material(), false);
  SetText(kRatioA, Format("% .3f", ratio));
}

// Shows the velocity ratios of several models and the widths of the four width models side by
// side, then the mean, width and peak for the methods in use. The peak can depend on the mean and
// on the width with gamma, so it comes last.
void TFragmentationDlg::ComputeResults() {
  if (!IsReady()) return;
  const ProgramOptions& o = *gOptions;
  const Creglage& fragment = *gSettingNucleus;
  const double E = FragmentationBeamEnergy();
  const bool beam = fragment.IsSetting();
  ShowModelARatio();
  SetText(kRatioB, Format("%.3f", FragmentVelocityRatioRami(fragment, E)));
  SetText(kRatioE, Format("%.3f", FragmentVelocityRatioModel5(*gProjectile, fragment, E)));
  double mass = fragment.GetA();
  // Cleared first, so an old mass does not stay on screen when the switch is off.
  SetText(kRamiPrefragmentMass, "");
  if (o.RamiPrefragment == 1 && gFireball2) {
    Celement prefragment;
    mass = FindPrefragment(*gFireball2, fragment, prefragment);
    SetText(kRamiPrefragmentMass, Format("%.1f", mass));
  }
  // The mass is cut to a whole number here: 46.8 enters as 46.
  if (gFireball) SetText(kRamiExcitation, Format("%.1f", PrefragmentExcitation(*gFireball, static_cast<int>(mass), true, false, true)));
  ParallelMomentumDistribution(fragment, E, -1, 1.0);
  // ParallelMomentumDistribution leaves its result in a global. The copy keeps the peak and mean
  // used further down independent of the calls in between.
  const MomentumDistributionResult convolution = gMomentumDistributionResult;
  SetText(kRatioC, Format("%.3f", convolution.peakVelocityRatio));
  const bool convolutionVelocity = o.VelocityMethod == kVelocityConvolution;
  const double mean =
      convolutionVelocity ? convolution.meanVelocityRatio : FragmentVelocityRatio(*gProjectile, fragment, E, false);
  SetText(kRatioMean, Format("%.4f", mean));

  const double gamma = GammaFromEnergy(E);
  std::array<double, kWidthMethods> shown{};
  for (int i = 0; i < kWidthMethods; ++i) {
    // All four widths are needed for display, and the one in use is then picked from the same
    // array, so the two figures agree.
    shown[i] = MomentumWidth(fragment, i, true, beam);
    SetText(kWidthCells[i], Format("%.1f", shown[i]));
  }
  const int method = std::clamp(o.MomentumMethod, 0, kWidthMethods - 1);
  // Multiplies the width by the beam's Lorentz factor: 100.0 with gamma 1.1 is shown as 110.0 with
  // a star.
  const double used = shown[method] * gamma;
  SetText(kWidthUsed, Format("%.1f", shown[method]));
  SetText(kWidthUsedWithGamma, Format("%.1f*", used));
  std::string corrected = " ";
  // Runs when at least one of the two correction switches is 1 and the method is not Friedman;
  // otherwise the cell shows a blank.
  if (o.SigmaCorr[0] + o.SigmaCorr[1] >= 1 && method != kWidthFriedman) {
    const FragmentationSettings& f = gFragmentationSettings;
    double sigma = method == kWidthGoldhaber ? f.goldhaberSigma0
                   : method == kWidthMorrissey ? f.morrisseySigma
                                               : f.convolutionSigma;
    // Applied one after the other: the output of the Coulomb step is the input of the
    // particle-mass step.
    for (int kind : {kCoulombWidthCorrection, kParticleMassWidthCorrection})
      sigma = MomentumWidthCorrection(kind, sigma, fragment, true);
    corrected = Format("%.1f", sigma);
  }
  SetText(kCorrectedCoefficient, corrected);
  double parallel = 0;
  SetText(kPerpendicularWidth, Format("%.1f", TransverseMomentumWidth(fragment, beam, parallel)));
  // For the convolution the peak is read from the distribution. Otherwise it is the mean plus a
  // shift worked out from the width with gamma: 0.9900 and a shift of 0.0015 show 0.9915.
  const double peak = convolutionVelocity ? convolution.peakVelocityRatio
                                          : mean + MomentumSpreadShift(fragment, E, used);
  SetText(kRatioPeak, Format("%.4f", peak));
}

void TFragmentationDlg::CmConvolutionSettings() {
  if (TConvolutionDlg(this).Execute() != kIdOk) return;
  // The coefficient accepted in that dialog also goes into the saved copy, so cancelling this
  // dialog afterwards does not undo it.
  saved_.fragmentation.convolutionSigma = gFragmentationSettings.convolutionSigma;
  // Keeps the text rounded to one decimal from being read back by CellsChanged, which would
  // replace the exact value.
  const auto suspended = SuspendNotifications();
  SetText(kSigmaConvolutionCell, Format("%.1f", gFragmentationSettings.convolutionSigma));
  ComputeResults();
}

void TFragmentationDlg::CmFriedmanSettings() {
  if (TFriedmanDlg(this).Execute() == kIdOk) ComputeResults();
}

void TFragmentationDlg::CmEvaporationOptions() {
  if (!gSelectedNucleus) return;
  if (TApfDlg(this, *gSelectedNucleus, 10, nullptr, kPrefragmentVariant).Execute() == kIdOk) NotifyParent();
}

void TFragmentationDlg::CmExcitationOptions() {
  if (!gSelectedNucleus) return;
  // The excitation dialog works on the selected nucleus, so the current fragment is copied into it
  // first.
  gSelectedNucleus->Assign(*gSettingNucleus);
  TApfExDlg(this, *gSelectedNucleus, 10, nullptr).Execute();
  NotifyParent();
}

void TFragmentationDlg::NotifyParent() {
  SendToParent(*this, kCmRefreshSetupAndMenus);
  SendToParent(*this, kCmClearCalculations);
}

// Asks for a name in the results folder, proposing the fragment's name with the velocity
// extension, then writes the file and opens it in a list window. Cancelling the choice writes
// nothing, and a failed write ends with a message and no window.
void TFragmentationDlg::CmWriteVelocityFile() {
  const std::string folder = (std::filesystem::path(gWorkDir) / "results").string();
  FileDialogData data{ofn::kOverwritePrompt | ofn::kPathMustExist,
                      "Momentum characteristic files (*.velocity)|*.velocity|", folder, "velocity",
                      gSettingNucleus->GetText() + ".velocity"};
  if (!ChooseFileToSave(data)) return;
  std::string line = ReactionLineText();
  if (gSettingNucleus->IsSetting()) line += "[beam]";
  if (!WriteFileAtomically(data.fileName, VelocityFileText(*gSettingNucleus, FragmentationBeamEnergy(), line))) {
    User().MessageBox("The file cannot be written.", data.fileName, mb::kOk | mb::kIconError);
    return;
  }
  auto* window = new TListWin(nullptr, data.fileName, true);
  window->show();
}

void TFragmentationDlg::CmOk() {
  ProgramOptions& o = *gOptions;
  const bool velocityConvolution = o.VelocityMethod == kVelocityConvolution;
  // The two can still differ here if the stored settings already did when the window opened, since
  // SetupWindow does not pair them. OK in the message moves both to convolution; Cancel keeps the
  // window open before anything is stored.
  if (velocityConvolution != (o.MomentumMethod == kWidthConvolution)) {
    if (User().MessageBox("Velocity and Momentum width are calculated both from the convolution mechanism!", kFragmentationAttention,
                          mb::kOkCancel | mb::kIconInformation) != kIdOk)
      return;
    o.VelocityMethod = kVelocityConvolution;
    o.MomentumMethod = kWidthConvolution;
  }
  o.CrossSectionMethod = std::max(0, SelectedIndex(kCrossSectionCombo));
  o.AAFast = IsChecked(kAbrasionAblationFast) ? 1 : 0;
  gEpaxUserCoefficients.LightFragmentFactors = IsChecked(kEpaxLightFragments) ? 1 : 0;
  const std::array<double*, kEpaxCells> epax = EpaxFields();
  // A cell that cannot be read leaves its coefficient unchanged.
  for (int i = 0; i < kEpaxCells; ++i) *epax[i] = FieldNumber(kEpaxCellFirst + i).value_or(*epax[i]);
  CloseWindow(kIdOk);
  if (IsChecked(kFragmentationMakeDefault)) MarkOptionGroupChanged(kFragmentationOptionGroup);
  NotifyParent();
}

// Restores the live settings. The cross-section method, the fast switch and the EPAX coefficients
// are absent because this dialog writes them in CmOk alone, and settings accepted in the
// evaporation dialog stay as they are.
void TFragmentationDlg::CmCancel() {
  ProgramOptions& o = *gOptions;
  o.VelocityMethod = saved_.velocityMethod;
  o.MomentumMethod = saved_.momentumMethod;
  o.RamiPrefragment = saved_.ramiPrefragment;
  o.KMorr = saved_.kMorr;
  o.KMorrHalf = saved_.kMorrHalf;
  o.VelocitySymmetry = saved_.symmetry;
  o.Pfaff = saved_.pfaff;
  o.ChargeExchangePfaff = saved_.chargeExchangePfaff;
  o.MomentumAsymmetry = saved_.asymmetry;
  o.SigmaCorr = saved_.sigmaCorrections;
  gFragmentationSettings = saved_.fragmentation;
  gFireballSettings.surfaceCoefficient = saved_.surface;
  Dialog::CmCancel();
}

void TFragmentationDlg::CmHelp() { OpenHelpContext(kHelpContext); }

}  // namespace zefa::ui
