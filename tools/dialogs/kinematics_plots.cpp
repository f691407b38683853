/*
 * Turns calculated curves into two graph windows, one with four plots of reaction kinematics and
 * one with three of Rutherford scattering. ShowCalculatorKinematicsPlot packs the calculator's
 * state into a request and passes it to ShowReactionKinematicsPlot, which also accepts requests
 * from elsewhere. Both windows are built in the same order: compute the curves, create the plots,
 * then give each its curves, layout and markers, and finally set the notes and show the window.
 * Markers are passed as a half width followed by a centre.
 */
#include "tools/dialogs/kinematics_plots.h"

#include <string>
#include <vector>

#include "deexcitation/reaction_new.h"
#include "foundation/constants.h"
#include "foundation/sounds.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "plot/window/graph_window.h"
#include "reactions/two_body_tables.h"
#include "tools/calculators/kinematics_calculator.h"
#include "tools/calculators/rutherford_curves.h"

namespace zefa::ui {
namespace {

// Plot edges on a grid of 1000 by 1000 with the vertical axis pointing up, so top is larger than
// bottom: {0, 1000, 500, 500} is the upper left quarter.
struct Frame {
  double left, top, right, bottom;
};

// "Angle of         [CMS-deg]" with the name written from the tenth character on.
std::string AxisTitle(std::string pattern, const std::string& name) {
  // As many characters are replaced as the name has, so the name uses up padding blanks and the
  // unit stays in place: a four-letter name takes four blanks. The pattern must have at least nine
  // characters, or replace throws.
  pattern.replace(9, std::min(name.size(), pattern.size() - 9), name);
  return pattern;
}

void LayOut(TMyPlot& plot, Frame f, double xLow, double xHigh, double yLow, double yHigh, bool yLog,
            const std::string& xTitle, const std::string& yTitle, const char* title) {
  plot.SetLayout(f.left, f.top, f.right, f.bottom, 1, xLow, xHigh, yLow, yHigh, yLog, true, false);
  plot.SetAxisTitles(xTitle.c_str(), yTitle.c_str());
  plot.SetTitle(title);
}

// Draws curves given as point pairs, each with weight 1. Only the number of curves is passed on,
// so names must hold at least as many entries.
void SetPointCurves(TMyPlot& plot, std::vector<distribution2*> curves, const std::vector<const char*>& names) {
  const std::vector<double> weights(curves.size(), 1.0);
  plot.SetCurvesFromDistributions(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), 1,
                                  true, kDrawSimpleLine, false);
}

void SetGridCurves(TMyPlot& plot, std::vector<distribution*> curves, const std::vector<const char*>& names) {
  const std::vector<double> weights(curves.size(), 1.0);
  plot.SetCurves(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), 1, true,
                 kDrawSimpleLine, false);
}

}  // namespace

TGraph* ShowReactionKinematicsPlot(QWidget* parent, const ReactionKinematicsRequest& r) {
  // A missing Q value only brings a warning; the plot is still drawn.
  if (r.Q == kAbsentValue) {
    PlaySoundFile("laughter.wav");
    User().MessageBox("Check Mass Excess of reaction's components\nQ-reaction is taken equal to 0!", "Attention!",
                      mb::kOk | mb::kIconInformation);
  }
  ReactionKinematicsCurves c = BuildReactionKinematicsCurves(r);
  ReactionCinematiqueDistribution& k = *c.kinematics;
  const std::string fragment = r.nuclei[2].GetText(10), residual = r.nuclei[3].GetText(10);
  const std::string fragmentLegend = "Fragment - " + fragment, residualLegend = "Residual - " + residual;

  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->SetTitle("Reaction's Kinematics");
  graph->StopProgress();
  graph->CreatePlots(4, false);
  // The lower end of the energy axes lies 20% below the lowest energy, so 10 MeV/u gives an axis
  // from 8.
  const double eLow = 0.8 * c.energyLow, eHigh = c.energyHigh;
  const std::string cmTitle = AxisTitle("Angle of         [CMS-deg]", fragment);
  // These pointers refer to the two legend strings above, which must stay unchanged while the
  // legends are in use.
  const std::vector<const char*> legends = {fragmentLegend.c_str(), residualLegend.c_str()};

  TMyPlot& angles = graph->Plot(0);
  SetGridCurves(angles, {k.fragAngles.get(), k.resAngles.get()}, legends);
  LayOut(angles, {0, 1000, 500, 500}, 0, 180, 0, c.thetaMax, false, cmTitle, "Angle [Lab-deg]", "A_CM  &  A_lab");
  angles.SetXMarker(r.cmMark.halfWidth, r.cmMark.centre);
  angles.SetYMarker(r.labMark.halfWidth, r.labMark.centre);

  TMyPlot& labLab = graph->Plot(1);
  SetPointCurves(labLab, {&c.residualOverFragment}, {" "});
  // Both axes get a small margin so that points at the limits stay off the frame: a highest angle
  // of 90 gives a range from -0.1 to 91.
  LayOut(labLab, {0, 500, 500, 0}, -0.1, 1.01 * c.fragmentAngleHigh + 0.1, -0.1, 1.01 * c.residualAngleHigh + 0.1,
         false, AxisTitle("Angle of         [Lab-deg]", fragment), AxisTitle("Angle of        [Lab-deg]", residual),
         "A_lab  &  A_lab");
  labLab.SetXMarker(r.fragmentLabMark.halfWidth, r.fragmentLabMark.centre);
  labLab.SetYMarker(r.residualLabMark.halfWidth, r.residualLabMark.centre);

  TMyPlot& energies = graph->Plot(2);
  SetGridCurves(energies, {k.fragEnergies.get(), k.resEnergies.get()}, legends);
  LayOut(energies, {500, 1000, 1000, 500}, 0, 180, eLow, eHigh, false, cmTitle, "Energy [Lab-MeV/u] ",
         "A_CM  &  E_lab");
  energies.SetXMarker(r.cmMark.halfWidth, r.cmMark.centre);
  energies.SetYMarker(r.energyMark.halfWidth, r.energyMark.centre);

  TMyPlot& labEnergies = graph->Plot(3);
  SetPointCurves(labEnergies, {&c.fragmentEnergyOverAngle, &c.residualEnergyOverAngle}, legends);
  // The axis starts slightly below zero, at -0.5 for a largest angle of 50, which keeps points at
  // 0 degrees visible.
  LayOut(labEnergies, {500, 500, 1000, 0}, -0.01 * c.thetaMax, c.thetaMax, eLow, eHigh, false, "Angle [Lab-deg]",
         "Energy [Lab-MeV/u] ", "A_lab  &  E_lab");
  labEnergies.SetXMarker(r.labMark.halfWidth, r.labMark.centre);
  labEnergies.SetYMarker(r.energyMark.halfWidth, r.energyMark.centre);
  // Plots 1 and 3 are the ones drawn from point pairs; their drawing method is locked, while the
  // two grid plots stay free.
  for (int p : {1, 3}) graph->Plot(p).SetMethodLocked(true);

  for (int i = 0; i < 3; ++i) graph->SetNote(c.notes[i].c_str(), i);
  graph->showMaximized();
  return graph;
}

TGraph* ShowCalculatorKinematicsPlot(QWidget* parent, const KinematicsCalculator& k) {
  ReactionKinematicsRequest r;
  r.energy = k.reactionEnergy;
  // Only Z and N are carried over, so each nucleus is built afresh without the participant's other
  // state.
  for (int i = 0; i < 4; ++i) r.nuclei[i] = Celement(k.Participant(i).GetZ(), k.Participant(i).GetN());
  r.excitation = k.excitation;
  r.material = k.material;
  r.reactionPlace = k.settings.reactionPlace;
  r.plotEnergyOption = k.settings.plotEnergyOption;
  r.breakUp = k.settings.reactionType == kBreakUpKinematics;
  r.Q = k.Q;
  const int input = k.settings.angleInput;
  // The marks follow the nucleus whose angle is the input: a CM or LAB angle of D selects index 1,
  // anything else C. The plot of LAB against LAB angle needs both detectors and is marked
  // separately below.
  const int marked = input == kCmAngleOfD || input == kLabAngleOfD ? 1 : 0;
  const KinematicsDetectorResult& d = k.detectors[marked];
  r.cmMark = {d.cmHalfWidth, d.cmMean};
  r.labMark = {d.labHalfWidth, k.settings.labAngle[marked]};
  r.fragmentLabMark = {k.detectors[0].labHalfWidth, k.settings.labAngle[0]};
  r.residualLabMark = {k.detectors[1].labHalfWidth, k.settings.labAngle[1]};
  // The centre depends on the energy option, just after the reaction or at the detector, while the
  // half width is the same for both.
  r.energyMark = {d.edgeEnergyHalfSpread, r.plotEnergyOption == 0 ? d.edgeEnergyMean : d.energyAtDetector};
  return ShowReactionKinematicsPlot(parent, r);
}

TGraph* ShowRutherfordPlot(QWidget* parent, KinematicsCalculator& calculator) {
  // Checked here as well as in the calling command, because the kinematics object is dereferenced
  // next; the result is null when there is nothing to draw.
  if (calculator.stopped || !calculator.kinematics) return nullptr;
  ReactionCinematiqueDistribution& k = *calculator.kinematics;
  const Celement beam(calculator.beam.GetZ(), calculator.beam.GetN());
  // Built only to supply the closest approach and the grazing angle at the reaction energy.
  const ReactionNew reaction(beam, calculator.target, calculator.reactionEnergy, true);
  auto* graph = new TGraph(parent, kPlotLinLogDialog, 0);
  graph->SetTitle("Rutherford scattering");
  graph->StartProgress();
  RutherfordCurves c = BuildRutherfordCurves(k, reaction.halfClosestApproach, reaction.grazingAngle);
  graph->StopProgress();
  graph->CreatePlots(3, false);

  const std::string fragment = calculator.fragment.GetText(10), residual = calculator.residual.GetText(10);
  // The order must match that of the computed curves: CM first, then two for the fragment and two
  // for the residual.
  const std::vector<std::string> legendTexts = {"CM", "Lab (0->) " + fragment, "Lab (0<-) " + fragment,
                                                "Lab (0->) " + residual, "Lab (0<-) " + residual};
  std::vector<const char*> legends;
  // The loop variable has to be a reference; a copy would leave pointers to strings that no longer
  // exist.
  for (const std::string& text : legendTexts) legends.push_back(text.c_str());
  std::vector<distribution*> sigmas, impacts;
  for (int i = 0; i < kRutherfordCurveCount; ++i) {
    sigmas.push_back(&c.crossSections[i]);
    impacts.push_back(&c.impactParameters[i]);
  }
  TMyPlot& sigmaPlot = graph->Plot(0);
  SetGridCurves(sigmaPlot, sigmas, legends);
  // The axis is logarithmic, so it starts at 90% of the lowest value and not at zero.
  LayOut(sigmaPlot, {0, 1000, 500, 0}, 0, 180, 0.9 * c.sigmaLow, c.sigmaHigh, true, "Angle [deg]",
         "dSigma/dOmega [mb/sr]", "Cross section");
  TMyPlot& impactPlot = graph->Plot(1);
  SetGridCurves(impactPlot, impacts, legends);
  // The impact parameter grows without bound towards zero angle, so the axis is cut at 10000 fm to
  // keep the rest readable.
  LayOut(impactPlot, {500, 600, 1000, 0}, 0, 180, 0.9 * c.bLow, std::min(c.bHigh, 10000.0), true, "Angle [deg]",
         "Impact parameter [fm]", "Impact parameter");
  TMyPlot& closestPlot = graph->Plot(2);
  SetPointCurves(closestPlot, {&c.closestApproach}, {"CM closest approach "});
  LayOut(closestPlot, {500, 1000, 1000, 600}, c.bAxisLow, c.bAxisHigh, c.rAxisLow, c.rAxisHigh, false,
         "Impact parameter [fm]", "Closest approach [fm]", "Closest approach");

  std::string energyNote = Format("Projectile Energy at the reaction place: %.2f MeV/u", calculator.reactionEnergy) +
                           Format("        Grazing angle :  CMS = %.2f deg", c.grazingCm);
  if (c.grazingShown) {
    energyNote += Format(";  Lab = %.2f deg ~(vertical lines)~ ", c.grazingLab);
    // One marker draws both grazing angles as centre plus and minus half width: 60 deg in CM and
    // 40 in Lab give 50 and 10, so the lines fall at 60 and 40.
    const double mean = (c.grazingCm + c.grazingLab) / 2, half = (c.grazingCm - c.grazingLab) / 2;
    sigmaPlot.SetXMarker(half, mean);
    impactPlot.SetXMarker(half, mean);
    // A half width of 0.01 brings the two lines of a marker so close together that they look like
    // one.
    sigmaPlot.SetYMarker(0.01, c.sigmaGrazing);
    impactPlot.SetYMarker(0.01, c.bGrazing);
    closestPlot.SetYMarker(0.01, c.rGrazing);
    closestPlot.SetXMarker(0.01, c.bGrazing);
  }
  const std::string a = beam.GetText(10), b = calculator.target.GetText(10);
  graph->SetNote(Format("%s + %s => %s + %s", a.c_str(), b.c_str(), fragment.c_str(), residual.c_str()).c_str(), 0);
  graph->SetNote(energyNote.c_str(), 1);
  graph->SetNote(Format("%s(%s,%s)%s       Use Mott's scattering =%s", b.c_str(), a.c_str(), fragment.c_str(),
                        residual.c_str(), k.mottCorrection ? "Yes" : "No")
                     .c_str(),
                 2);
  graph->showMaximized();
  return graph;
}

}  // namespace zefa::ui
