/*
 * Shows and edits a centre-of-mass differential cross section read from a file, and turns it into
 * a text listing, a four-panel plot and the input of two further plots. The work goes on in
 * private copies, own_ for the table and kinematics_ for the reaction, while Refresh redraws the
 * display from loaded_, path_ and the row counts. Typed excitations take effect when
 * ApplyExcitations runs, so the plots and OK call it before they use the kinematics. OK copies the
 * table back to the caller, if there is one; the edited kinematics is reachable through
 * Kinematics().
 */
#include "editors/fission/differential_cross_section_dialog.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/model_ranges.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "plot/window/graph_window.h"
#include "reactions/differential_cross_section_curves.h"
#include "deexcitation/reaction_new.h"
#include "settings/program_paths.h"
#include "tools/calculators/kinematics_settings.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

constexpr const char* kUserCurve = "User data from file  ";
constexpr const char* kIsotropicCurve = "Isotropic  ";
// The forward pair comes first, in the order in which LabCurves walks its source array, so the
// first two names or all four match the curves shown.
constexpr std::array<const char*, 4> kLabCurveNames = {"User data from file  ", "Isotropic  ",
                                                       "User data from file BACKWARD  ", "Isotropic BACKWARD  "};

// Drops the folders: "data/run/c12.txt" gives "c12.txt", and an empty path gives an empty name.
std::string DifferentialCrossSectionFileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Sets the excitation of a participant, keeping its nucleus and energy.
void SetExcitation(RelativElement& participant, double excitation) {
  // The nucleus is copied out first, so that Set does not read its argument from the object it is
  // rewriting.
  const Celement nucleus(participant);
  participant.Set(nucleus, excitation, static_cast<double>(participant.energyPerMass));
}

// residueFormat must hold exactly one %s, because the residue's name is the single argument passed
// with it.
std::string ReactionText(const ReactionCinematiqueDistribution& k, const char* residueFormat) {
  return Format("%s (%.1f MeV/u) + ", k.projectile.GetText().c_str(), static_cast<double>(k.projectile.energyPerMass)) +
         Format("%s --> ", k.target.GetText().c_str()) + k.ejectile.GetText() +
         Format(residueFormat, k.residue.GetText().c_str());
}

// The plot of panel frame f with curves of equal weight.
void FillPanel(TMyPlot& plot, const std::array<double, 4>& f, std::vector<distribution2>& curves,
               const std::vector<const char*>& names, int autoKind, double xMax, double yMin, double yMax,
               const char* xTitle, const char* yTitle, const char* title) {
  // These pointers lead into curves, so the vector must not grow or shrink before the plot call
  // below returns. names needs at least as many entries as there are curves.
  std::vector<distribution2*> pointers;
  for (distribution2& c : curves) pointers.push_back(&c);
  const std::vector<double> weights(curves.size(), 1.0);
  plot.SetCurvesFromDistributions(static_cast<int>(curves.size()), pointers.data(), names.data(), weights.data(), 1,
                                  true, 2, false);
  plot.SetLayout(f[0], f[1], f[2], f[3], autoKind, 0, xMax, yMin, yMax, false, true, false);
  plot.SetAxisTitles(xTitle, yTitle);
  plot.SetTitle(title);
}

// The laboratory curves shown (both branches or the forward one) and the
// upper end of their panel: 1.1 times the largest maximum.
double LabCurves(const std::array<std::unique_ptr<distribution>, 4>& source, bool both,
                 std::vector<distribution2>& curves) {
  // Entries 2 and 3 of source are dereferenced only when both is true; entries 0 and 1 must always
  // exist. Maxima of 20 and 35 give a top of 38.5, and with no positive maximum the result is 0.
  double top = 0;
  for (int c = 0; c < (both ? 4 : 2); ++c) {
    curves.emplace_back(*source[c]);
    top = std::max(top, 1.1 * curves.back().MaxValue());
  }
  return top;
}

}  // namespace

T_DifCSFileDlg::T_DifCSFileDlg(QWidget* parent, DifCcross* differential,
                               const ReactionCinematiqueDistribution& kinematics, int mode, int resourceId)
    : Dialog(parent, resourceId),
      caller_(differential),
      kinematics_(kinematics),
      savedFragmentExcitation_(kinematics.ejectile.GetExcitation()),
      savedResidueExcitation_(kinematics.residue.GetExcitation()),
      mode_(mode) {
  // A null caller leaves own_ as an empty new table, and CmOk then has nothing to write back to.
  if (differential) own_ = *differential;
  // Beam and target are put in their ground states whatever the caller passed; the dialog has
  // excitation cells for the two products only.
  SetExcitation(kinematics_.projectile, 0);
  SetExcitation(kinematics_.target, 0);
  SetBackgroundColour(Rgb(195, 195, 200));
  OnCommand(kDifLoad, [this] { Load(); });
  OnCommand(kDifView, [this] { View(); });
  OnCommand(kDifClear, [this] { Clear(); });
  OnCommand(kDifPlots, [this] { PlotDifferential(); });
  // The request is built before the hook is tested, so the typed excitations are taken over even
  // when no plot is installed. Calling an empty std::function would throw, hence the test.
  OnCommand(kDifKinematicsPlots, [this] {
    const ReactionKinematicsRequest request = KinematicsRequest();
    if (gReactionKinematicsPlot) gReactionKinematicsPlot(this, request);
  });
  OnCommand(kDifMonteCarlo, [this] {
    ApplyExcitations();
    if (gTwoBodyFragmentPlot) gTwoBodyFragmentPlot(this, kinematics_, own_.GetThetaDistribution());
  });
}

void T_DifCSFileDlg::SetupWindow() {
  // A table handed in by the caller counts as loaded when its integral is positive. Its row counts
  // stay at -1, since they are obtained when a file is read here.
  loaded_ = own_.GetTotal() > 0;
  if (loaded_) path_ = own_.GetFilePath(true);
  SetText(kDifReaction, ReactionText(kinematics_, "  ( +%s)"));
  SetText(kDifFragmentLabel, Format("E* of  %s =", kinematics_.ejectile.GetText().c_str()));
  SetText(kDifResidueLabel, Format("E* of  %s =", kinematics_.residue.GetText().c_str()));
  SetNumberField(kDifFragmentExcitation, "E* of " + kinematics_.ejectile.GetText(), kProductExcitationRange);
  SetNumberField(kDifResidueExcitation, "E* of " + kinematics_.residue.GetText(), kProductExcitationRange);
  for (int id : {kDifFragmentExcitation, kDifResidueExcitation}) SetTextLimit(id, 70);
  SetText(kDifFragmentExcitation, TidyNumber("%.4f", kinematics_.ejectile.GetExcitation()));
  SetText(kDifResidueExcitation, TidyNumber("%.4f", kinematics_.residue.GetExcitation()));
  if (mode_ == kDifferentialUtility) {
    ShowControl(kIdOk, false);
    SetText(kIdCancel, "Quit");
  }
  SetReady(true);
  Refresh();
}

void T_DifCSFileDlg::Refresh() {
  // A negative count means unknown and is shown blank, while 0 is shown as a number.
  const auto count = [](int n) { return n < 0 ? std::string(" ") : std::to_string(n); };
  SetText(kDifFileName, loaded_ ? DifferentialCrossSectionFileNameOf(path_) : "--- absent ---");
  SetText(kDifIntegral, loaded_ && own_.GetTotal() > 0 ? TidyNumber("%.4g", own_.GetTotal()) : " ");
  SetText(kDifDataRows, loaded_ ? count(dataRows_) : " ");
  SetText(kDifCommentRows, loaded_ ? count(commentRows_) : " ");
  SetText(kDifTotalRows, loaded_ ? count(totalRows_) : " ");
  // These four actions need a table. The kinematics plot is left out of the list because it works
  // from the reaction alone.
  for (int id : {kDifView, kDifClear, kDifPlots, kDifMonteCarlo}) EnableControl(id, loaded_);
}

void T_DifCSFileDlg::Load() {
  FileDialogData data;
  data.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  data.filter = "Text files (*.txt)|*.txt|Cross section files (*.cs)|*.cs|All files (*.*)|*.*|";
  data.defaultExtension = "txt";
  data.initialFolder = gCrossSectionFolder;
  data.fileName = path_;
  // Cancelling the file choice leaves the table, the path and the counts as they were.
  if (!ChooseFileToOpen(data)) return;
  path_ = data.fileName;
  const int points = own_.ReadFile(path_, &commentRows_, &dataRows_, &totalRows_);
  if (points >= 1) {
    own_.SetFileName(CrossSectionFolderPath(path_, false, false));
    loaded_ = true;
  }
  Refresh();
}

void T_DifCSFileDlg::View() {
  distribution2* table = own_.GetOmegaDistribution();
  if (table == nullptr) return;
  std::string text = "d Sigma / d Omega [mb/sr] in Center-Of-Mass\n\nFile: " + own_.GetFilePath(true) + "\n\n";
  if (own_.HasComment()) text += "Comment:\n" + own_.GetComment() + "\n\n";
  // Index GetN() is included, so a GetN() of 36 prints 37 rows, numbered #01 to #37.
  for (int i = 0; i <= table->GetN(); ++i)
    text += Format("#%02d\t %6.2f \t %.3g\n", i + 1, table->GetXAt(i), table->GetValue(i));
  text += Format("\nIntegrated Cross Section: %.4g mb", own_.GetTotal());
  // The listing gets no parent and is shown modelessly, so it can stay open after this dialog
  // closes.
  auto* window = new TListWin(nullptr, text, false);
  window->setWindowTitle("Differential Cross section");
  window->show();
}

void T_DifCSFileDlg::Clear() {
  own_.Clear();
  // The zeros are not displayed, because Refresh blanks the counts while loaded_ is false. path_
  // is kept, so the next Load proposes the last file again.
  dataRows_ = commentRows_ = totalRows_ = 0;
  loaded_ = false;
  Refresh();
}

void T_DifCSFileDlg::ApplyExcitations() {
  const double fragment = CellDouble(Text(kDifFragmentExcitation));
  const double residue = CellDouble(Text(kDifResidueExcitation));
  // The comparison is exact, against cells written with four decimals: a stored 1.23456 appears as
  // 1.2346 and therefore counts as changed.
  const bool changed =
      fragment != kinematics_.ejectile.GetExcitation() || residue != kinematics_.residue.GetExcitation();
  // This runs even for unchanged cells, so that a table read or cleared since the last call also
  // receives the two excitations.
  own_.SetExcitationInterval(fragment, residue);
  if (!changed) return;
  SetExcitation(kinematics_.ejectile, fragment);
  SetExcitation(kinematics_.residue, residue);
  // Both excitations must be in place before Q is computed, and Fill comes last so that the tables
  // are rebuilt at the beam energy from the new state.
  kinematics_.ComputeQ(false);
  kinematics_.Fill(static_cast<double>(kinematics_.projectile.energyPerMass));
}

ReactionKinematicsRequest T_DifCSFileDlg::KinematicsRequest() {
  ApplyExcitations();
  ReactionKinematicsRequest r;
  r.energy = static_cast<double>(kinematics_.projectile.energyPerMass);
  // The order is beam, target, fragment, residue; nuclei and excitation in the request share this
  // index.
  const std::array<const RelativElement*, 4> participants = {&kinematics_.projectile, &kinematics_.target,
                                                             &kinematics_.ejectile, &kinematics_.residue};
  for (int i = 0; i < 4; ++i) {
    // The nucleus is rebuilt from Z and N, and its excitation travels separately in the next
    // field.
    r.nuclei[i] = Celement(participants[i]->GetZ(), participants[i]->GetN());
    r.excitation[i] = participants[i]->GetExcitation();
  }
  // The target block's material wins over the one carried by the kinematics; with neither, the
  // request keeps its default material.
  if (gTargetBlock)
    r.material = gTargetBlock->Material();
  else if (kinematics_.material)
    r.material = *kinematics_.material;
  r.reactionPlace = KinematicsSettings.reactionPlace;
  r.plotEnergyOption = KinematicsSettings.plotEnergyOption;
  r.Q = kinematics_.GetQ();
  return r;
}

TGraph* T_DifCSFileDlg::PlotDifferential() {
  // Without a positive integral there is nothing to draw, and the excitation cells are not read
  // either.
  if (own_.GetTotal() <= 0) return nullptr;
  ApplyExcitations();
  auto curves = ComputeDifferentialCurves(own_, kinematics_);
  if (!curves) return nullptr;
  distribution* userTheta = own_.GetThetaDistribution();
  // The window is created after both early returns, so a failed computation leaves no empty graph
  // behind.
  auto* graph = new TGraph(nullptr, kPlotGridCurves, 0);
  graph->SetTitle(Format("Differential Cross Section :  %s", kinematics_.ejectile.GetText().c_str()).c_str());
  graph->StopProgress();
  graph->CreatePlots(4, false);

  // The user's curve comes first and the isotropic one second, as in cmNames below.
  std::vector<distribution2> omega = {*own_.GetOmegaDistribution(), *curves->isotropicOmega};
  std::vector<distribution2> theta = {distribution2(*userTheta), *curves->isotropicTheta};
  const double omegaMax = omega[0].MaxValue();
  // The theta panel is scaled to the higher of its two curves, the omega panel to the user's curve
  // alone.
  const double thetaMax = std::max(theta[0].MaxValue(), theta[1].MaxValue());
  const std::vector<const char*> cmNames = {kUserCurve, kIsotropicCurve};
  FillPanel(graph->Plot(0), {0, 1000, 500, 500}, omega, cmNames, 0, 180, 0, omegaMax, "Angle [CMS-deg]",
            "dSigma / dOmega - CM [mb/sr]", "dSigma/dOmega  <CM>");
  FillPanel(graph->Plot(1), {0, 500, 500, 0}, theta, cmNames, 0, 180, 0, thetaMax, "Angle [CMS-deg]",
            "dSigma / dTheta - CM [mb/rad]", "dSigma/dTheta  <CM>");

  const bool both = curves->BothBranches();
  const std::vector<const char*> labNames(kLabCurveNames.begin(), kLabCurveNames.begin() + (both ? 4 : 2));
  // The margin keeps the largest angle off the frame: 30 degrees gives an axis up to 30.6.
  const double labEnd = 1.02 * curves->maxLabAngle;
  std::vector<distribution2> labOmega, labTheta;
  const double omegaTop = LabCurves(curves->labOmega, both, labOmega);
  const double thetaTop = LabCurves(curves->labTheta, both, labTheta);
  // The lower end is tied to the top, so the axis spans four decades: a top of 50 starts at 0.005.
  FillPanel(graph->Plot(2), {500, 1000, 1000, 500}, labOmega, labNames, 1, labEnd, 1e-4 * omegaTop, omegaTop,
            "Angle [LAB-deg]", "dSigma / dOmega - LAB [mb/sr]", "dSigma/dOmega  <LAB>");
  FillPanel(graph->Plot(3), {500, 500, 1000, 0}, labTheta, labNames, 1, labEnd, 1e-4 * thetaTop, thetaTop,
            "Angle [LAB-deg]", "dSigma / dTheta - LAB [mb/rad]", "dSigma/dTheta  <LAB>");

  const ReactionCinematiqueDistribution& k = kinematics_;
  graph->SetNote(ReactionText(k, "  (+ %s)").c_str(), 0);
  std::string line = Format("User file: \"%s\";", own_.GetFileName().c_str()) +
                     Format("        Integrated Cross Section: %.4g mb;", own_.GetTotal());
  // A beam without charge, such as a neutron, gets neither the grazing-angle text nor the markers.
  if (k.projectile.GetZ() >= 1) {
    const ReactionNew reaction(k.projectile, k.target, static_cast<double>(k.projectile.energyPerMass), false);
    const double grazing = reaction.grazingAngle;
    line += Format("        Grazing angle in CMS [%s+", k.projectile.GetText().c_str()) +
            Format("%s]: %.2f deg", k.target.GetText().c_str(), grazing);
    const double labGrazing = kinematics_.AngularWeight(grazing, 0);
    // Panels 0 and 1 have centre-of-mass angles and panels 2 and 3 laboratory angles, so each pair
    // is marked with the value in its own system. The tiny half-widths make the markers look like
    // lines.
    for (int i = 0; i < 2; ++i) graph->Plot(i).SetXMarker(1e-4, grazing);
    for (int i = 2; i < 4; ++i) graph->Plot(i).SetXMarker(1e-5, labGrazing);
  }
  graph->SetNote(line.c_str(), 1);
  graph->SetNote((Format("Max.Angle in Lab: %.2f deg corresponds to CM Angle %.1f deg;      ", curves->maxLabAngle,
                         curves->cmAngleAtMax) +
                  Format("Q reaction : %.2f MeV  (Excitations ", k.GetQ()) +
                  Format("%.1f+%.1f=>%.1f+%.1f)", k.projectile.GetExcitation(), k.target.GetExcitation(),
                         k.ejectile.GetExcitation(), k.residue.GetExcitation()))
                     .c_str(),
                 2);
  graph->showMaximized();
  return graph;
}

void T_DifCSFileDlg::CmOk() {
  // The cells are applied before the copy, so the table given back carries the excitations as last
  // typed.
  ApplyExcitations();
  if (caller_) *caller_ = own_;
  CloseWindow(kIdOk);
}

void T_DifCSFileDlg::CmCancel() {
  // Restores the excitations held when the dialog was built, for anyone who reads Kinematics()
  // afterwards. The caller's table needs no restoring, since CmOk alone writes to it.
  SetExcitation(kinematics_.ejectile, savedFragmentExcitation_);
  SetExcitation(kinematics_.residue, savedResidueExcitation_);
  Dialog::CmCancel();
}

void T_DifCSFileDlg::CmHelp() { OpenHelpDocument("9_6/DifCS/9_6_44_DifCS.pdf"); }

}  // namespace zefa::ui
