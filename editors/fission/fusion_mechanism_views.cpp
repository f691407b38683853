// The listing and the plots of the fusion mechanism dialog.
#include <algorithm>
#include <cmath>
#include <memory>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/fission/fusion_details.h"
#include "editors/fission/fusion_mechanism_dialog.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/window/graph_window.h"
#include "deexcitation/bass_fusion.h"
#include "deexcitation/fusion_target_table.h"
#include "deexcitation/reaction_new.h"
#include "reactions/two_body_tables.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/list_show_window.h"

namespace zefa::ui {

namespace {

constexpr int kPlotVariant = 1;
constexpr int kCurveStyle = 1;
constexpr int kPositionStyle = 5;

const char* YesNo(bool on) { return on ? "Yes" : "No"; }

// A band of two lines at a and b.
void LinesAt(TMyPlot& plot, double a, double b, bool vertical) {
  // The half width has a floor of 0.01, so two equal positions still give a band of non-zero
  // width. For a = 40 and b = 60 the centre is 50 and the half width 10, so the edges fall on the
  // two values; for a = b = 50 they lie at 49.99 and 50.01.
  const double halfWidth = std::max(std::fabs(a - b) / 2, 0.01);
  if (vertical)
    plot.SetXMarker(halfWidth, (a + b) / 2);
  else
    plot.SetYMarker(halfWidth, (a + b) / 2);
}

// The graph comes back visible and with its progress display running, so a plot method computes
// first and then calls StopProgress before CreatePlots. A method that gives up early must call
// StopProgress as well, as PlotBassFusion does.
TGraph* NewGraph(QWidget* parent, const char* title, int mode = kPlotGridCurves) {
  auto* graph = new TGraph(parent, mode, kPlotVariant);
  graph->show();
  graph->SetTitle(title);
  graph->StartProgress();
  return graph;
}

}  // namespace

// Without a reaction the note is empty. The energies come from the reaction model, but h_omega is
// read from gOptions, so it shows the cell value stored last.
std::string TMechanismFusionDlg::ReactionNote(bool withHOmega) const {
  std::string note;
  if (!reaction_) return note;
  note = Format("%s(%.1f MeV/u) + ", reaction_->projectile.GetText(10).c_str(), reaction_->energy) +
         Format("%s -> ", reaction_->target.GetText(0).c_str()) +
            Format("%s* (E~CM~=%.1f MeV)", reaction_->compound.GetText(0).c_str(), reaction_->cmEnergy);
  if (withHOmega) note += Format(";     h_omega=%.1f", gOptions->HOmega);
  return note;
}

// The levels add up: 0 gives the momenta, 1 adds the name of the nuclear potential, 2 adds the
// Wood-Saxon parameters, and those only while that potential is chosen. Without a reaction the two
// L max values print as 0, while L crit still comes from momenta_.
std::string TMechanismFusionDlg::MomentumNote(int level) const {
  const double Lgrazing = reaction_ ? reaction_->Lgrazing : 0;
  const double LmaxRint = reaction_ ? reaction_->LmaxRint : 0;
  std::string note =
      Format("L~crit~=%d;  L~ max~$Graz$=%.1f;  L~ max~$ZEFA$=%.1f", momenta_.Lcritical, Lgrazing, LmaxRint);
  const ProgramOptions& o = *gOptions;
  if (level >= 1) note += Format(";  Nuclear potential: %s", o.Potential == 0 ? "Bass" : "WoodSaxon");
  if (level >= 2 && o.Potential == 1) note += Format(";   WS params: %.1f,%.2f,%.2f", o.WSV0, o.WSR0, o.WSa);
  return note;
}

// The partial cross sections are computed first because that call also brings missing or stale
// channels up to date; the rows below then read the totals and the channels from one result. The
// reaction must exist: it is dereferenced here without a test, and ShowDetails checks it
// beforehand.
std::vector<std::string> TMechanismFusionDlg::DetailsLines() {
  const FusionPartialCrossSections& partial = ComputePartialCrossSections();
  const ProgramOptions& o = *gOptions;
  const ReactionNew& r = *reaction_;
  // Decides which of the two L max rows carries the remark "used in calculations". On equal values
  // the grazing row gets it, so exactly one row is marked.
  const bool rintLarger = r.LmaxRint > r.Lgrazing;
  FusionDetailsText t;
  t.Line("  ");
  t.Line("_+" + reactionText_);
  t.Line("  ");
  t.Line(Format("   E_LAB=%.2f MeV, E_CM=%.2f MeV", r.labEnergy, r.cmEnergy));
  t.Line("  ");
  t.Line(std::string("_- ") + (variant_ == 0 ? "Fusion -> Residues" : "Fusion -> Fission"));
  t.Section("Settings");
  t.Line("  ");
  t.SettingsRow("Nuclear Potential", o.Potential == 0 ? "Bass formalism" : "Wood-Saxon");
  if (o.Potential == 1) t.SettingsRow("WS parameters", Format("%.1f,%.2f,%.2f", o.WSV0, o.WSR0, o.WSa));
  const bool pcn = o.PCN == 1;
  t.SettingsRow("P_CN (probability of compound formation)",
                Format("%s  (%s Quasi-Fission)", pcn ? "take into account" : "No", YesNo(pcn)));
  // The P_CN value is listed only with the option on and a positive Bass cross section. The
  // warning about its range of use follows when the value is below 0.1, so 0.05 brings it and 0.3
  // does not.
  if (pcn && r.bassSigma[0] > 0) {
    t.SettingsRow("P_CN at L=0", Format("%.2e", r.pcnAtL0));
    if (r.pcnAtL0 < 0.1)
      t.Line(" + Be care here with using P_CN! It has been developed for SH element production with Lead");
  }
  const bool vanishing = o.UseVanishing == 1;
  t.SettingsRow("Fission barrier vanishing",
                Format("%s  (%s Fast Fission)", vanishing ? "take into account" : "No", YesNo(vanishing)));
  t.SettingsRow("Transmssion probabilty for a 1-dimensional barrier",
                o.BarrierShape == 1 ? "Quantum-Mechanical" : "Classical");
  t.SettingsRow("Curvature parameter of the parabolic potential", Format("%.2f", o.HOmega));
  t.SettingsRow("Fusion L-diffuseness", Format("%.2f", o.FusionDiffuseness));
  t.Section("Momentum (hbar)");
  t.Line("  ");
  // The L of the vanishing barrier is listed even with the option off; the remark then tells the
  // reader that it has no part in the result.
  t.Row("L (Bfis=0)", Format("%d", momenta_.Lvanish), vanishing ? "" : "not used");
  t.Row("L critical", Format("%d", momenta_.Lcritical), Format("(E crit=%.1f MeV)", r.Ecritical));
  t.Dash();
  t.Row("L direct (Geom.AA)", Format("%.1f", momenta_.LdirectGeometric));
  t.Row("L direct @ CpCt", Format("%d", r.Ldirect), "used in calculations");
  t.Dash();
  t.Row("L max (grazing)", Format("%.1f", r.Lgrazing), rintLarger ? "" : "used in calculations");
  t.Row("L max (ZEFA@Rint)", Format("%.1f", r.LmaxRint), rintLarger ? "used in calculations" : "");
  t.Section("Cross sections (mb)");
  t.Line("  ");
  t.Line("_- Partial (ZEFA++)");
  // The entries from kPartialElastic on are left out of this list, and of the totals line under
  // the partial plot, although the plot itself receives them as curves.
  for (int p = 0; p < kPartialElastic; ++p)
    if (partial.shown[p]) t.Row(kFusionPartialNames[p].name, Format("%.3e", partial.totals[p]));
  t.Line("  ");
  t.Line("_- Compound 1st step de-excitation channels (ZEFA++)");
  for (int c = 0; c < kFusionChannelCount; ++c) {
    t.Row(kFusionChannelNames[c].listing, Format("%.3e", partial.channels[c]));
    // The marked row is the channel that belongs to this variant of the dialog. This compares a
    // channel index with the variant number, so the first two channels must stay in the order
    // residue, fission.
    if (c == variant_) t.MarkLast();
  }
  t.Line("  ");
  t.Line("_- Cross section used in calculations (beginning of target)");
  // The value the rate calculation starts from. Variant 0 takes the Bass cross section, reduced by
  // P_CN at L=0 if that option is on: 400 mb with P_CN = 0.25 gives 100 mb. Variant 1 takes the
  // first-chance fission value of the first entry in the target table.
  const double used = variant_ == 0 ? r.bassSigma[0] * (pcn ? r.pcnAtL0 : 1.0)
                                    : gFusionTargetTable[0].FirstChanceFissionCS;
  t.Row(variant_ == 0 ? "Complete Fusion" : "Fusion-Fission", Format("%.3e", used));
  const double model = variant_ == 0 ? partial.totals[kPartialCompound] : partial.channels[kFusionFirstChanceFission];
  // The factor is the result of the partial-wave model divided by the value used: 150 mb against
  // 300 mb gives 0.5. The floor of 1e-30 keeps a zero cross section from causing a division by
  // zero; the factor then comes out huge instead.
  t.Row(" +Use this factor for rates", Format("%.3g", model / std::max(used, 1e-30)));
  t.Line("  ");
  t.Line("_- Bass cross section calculations");
  t.Row("Fusion cross section", Format("%.3e", r.bassSigma[0]), "mb");
  t.Row("Fusion barrier", Format("%.2f", r.bassBarrier), "MeV");
  t.Row("Fusion radius", Format("%.2f", r.bassFusionRadius), "fm");
  t.Row("Barrier position", Format("%.2f", r.bassBarrierPosition), "fm");
  t.Section("Distances (fm)");
  t.Line("  ");
  t.Row("R_interaction (Wilcke)", Format("%.2f", r.Rint));
  t.Row("Cp+Ct (half density radii)", Format("%.2f", r.sumHalfDensityRadii));
  t.Row("ZEFA Barrier position(@L=0)", Format("%.2f", r.barrierPositionAtL0), Format("B(L=0)=%.2f MeV", r.barrierAtL0));
  t.Row("Dgr (distance of approach)", Format("%.2f", r.grazingDistance));
  t.Row("a (Ruth.or ETA/k) [fm]", Format("%.2f", r.etaOverK));
  t.Row("k (wave number) [1/fm]", Format("%.2f", r.waveNumber));
  t.Section("Grazing Angle (deg)");
  t.Row("Center-of-mass system", Format("%.2f", r.grazingAngle));
  {
    // The exit pair repeats the entrance pair, which makes the kinematics elastic. The laboratory
    // angle is what this object returns for the centre-of-mass grazing angle printed above.
    ReactionCinematiqueDistribution elastic(r.energy, r.projectile, 0, r.target, 0, r.projectile, 0, r.target, 0,
                                            false);
    t.Row("Laboratory system", Format("%.2f", elastic.AngularWeight(r.grazingAngle, 0)));
  }
  t.Section("Compound excitation energy (MeV)");
  t.Line(" pay attention : the compound may be do not exist at these momenta");
  // These rows evaluate the excitation energy at each of the characteristic momenta listed above,
  // whether or not fusion can reach them, hence the caution in the line before.
  const double Lmaximum = r.MaxAngularMomentum();
  t.Row("@ L=0", Format("%.2f", r.ExcitationAtL(0)));
  t.Row(Format("@ L(Bfis=0)=%d", momenta_.Lvanish), Format("%.2f", r.ExcitationAtL(momenta_.Lvanish)));
  t.Row(Format("@ Lcritical=%d", momenta_.Lcritical), Format("%.2f", r.ExcitationAtL(momenta_.Lcritical)));
  t.Row(Format("@ Ldirect  =%d", r.Ldirect), Format("%.2f", r.ExcitationAtL(r.Ldirect)));
  t.Row(Format("@ Lmaximum =%.1f", Lmaximum), Format("%.2f", r.ExcitationAtL(Lmaximum)));
  return t.Lines();
}

// The test for a reaction is needed here because DetailsLines relies on it. The extents are
// updated after the last line is in, so that they cover the whole listing.
void TMechanismFusionDlg::ShowDetails() {
  if (!reaction_) return;
  auto* window = new TListShowWindow(nullptr, 60, 0);
  window->setWindowTitle("Fusion Details");
  for (const std::string& line : DetailsLines()) window->AddLine(line);
  window->UpdateExtents();
  window->show();
}

void TMechanismFusionDlg::PlotPartialCrossSections() {
  if (!reaction_) return;
  TGraph* graph = NewGraph(this, "Partial cross sections");
  const FusionPartialCrossSections& partial = ComputePartialCrossSections();
  // The distribution takes the number of intervals and holds one value more. With 61 rows in atL
  // there are 60 intervals, and row L goes to index L from 0 to 60.
  const int points = static_cast<int>(partial.atL.size()) - 1;
  std::vector<distribution> curves;
  curves.reserve(kFusionPartialCount);
  std::vector<distribution*> pointers;
  std::vector<const char*> names;
  std::vector<double> weights;
  for (int p = 0; p < kFusionPartialCount; ++p) {
    curves.emplace_back(0.0, partial.Lplot, points, "mb", "CS");
    for (int L = 0; L <= points; ++L) curves.back().SetValue(L, partial.atL[L][p]);
    names.push_back(kFusionPartialNames[p].name);
    // A partial that is not shown gets weight 0 instead of being dropped, so curves, names and
    // weights keep the same index and the fixed count passed to SetCurves stays right.
    weights.push_back(partial.shown[p] ? 1.0 : 0.0);
  }
  // The addresses are taken only after the last curve is in the vector, because an insertion that
  // made it grow would move the curves and leave earlier pointers dangling.
  for (distribution& c : curves) pointers.push_back(&c);
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  const double Lmax = reaction_->MaxAngularMomentum();
  // The logarithmic axis is used only when the lower limit is positive, since zero has no
  // logarithm. The added 0.001 keeps the range from collapsing when all cross sections are zero,
  // and the start at -0.2 keeps L=0 off the frame.
  plot.SetLayout(0, 1000, 1000, 0, 0, -0.2, partial.Lplot + 5, partial.yLow, 1.1 * partial.largest + 0.001,
                 partial.yLow > 0, true, false);
  plot.SetCurves(kFusionPartialCount, pointers.data(), names.data(), weights.data(), kLegendBox, true, kCurveStyle,
                 false);
  plot.SetAxisTitles("Angular momentum  [hbar]", "Partial cross section [mb]");
  LinesAt(plot, momenta_.Lcritical, Lmax, true);
  const ProgramOptions& o = *gOptions;
  graph->SetNote((ReactionNote(false) + Format(";    [%s P~CN~, Penetration$%s$]", o.PCN == 1 ? "with" : "no",
                                               o.BarrierShape == 1 ? "Q.M" : "classical"))
                     .c_str(),
                 0);
  std::string totals = "Cross Sections[mb] : ";
  for (int p = 0; p < kPartialElastic; ++p)
    if (partial.shown[p]) totals += Format("%s=%.2e; ", kFusionPartialNames[p].shortName, partial.totals[p]);
  graph->SetNote(totals.c_str(), 1);
  graph->SetNote((MomentumNote(0) + Format(";  L~B_fis=0~=%d;  Vertical lines correspond to L~crit~ &  L~max~",
                                           momenta_.Lvanish))
                     .c_str(),
                 2);
}

void TMechanismFusionDlg::PlotBassFusion() {
  if (!reaction_) return;
  TGraph* graph = NewGraph(this, "Fusion Cross Section from Bass");
  const ReactionNew& r = *reaction_;
  BassFusionResult classical, quantum;
  // BassFusion leaves its curves in the globals gBassCrossSection and gBassPotential. The
  // classical curve must be copied before the quantum-mechanical run, which puts its own curve
  // into the same global; without the copy both curves would show the second run.
  BassFusion(r.projectile, r.target, r.cmEnergy, classical, r.Q, 0, true);
  // With no curves to copy the method ends here: the window stays open without plots, but its
  // progress display is stopped.
  if (!gBassCrossSection || !gBassPotential) return graph->StopProgress();
  distribution classicalCurve(*gBassCrossSection);
  distribution potential(*gBassPotential);
  BassFusion(r.projectile, r.target, r.cmEnergy, quantum, r.Q, 1, true);
  distribution quantumCurve(*gBassCrossSection);
  // The first point takes the value of the second before the minimum and maximum of the potential
  // are read for the right-hand axis, so whatever stood at index 0 cannot stretch the range. The
  // test on GetN ensures that index 1 exists.
  for (distribution* c : {&classicalCurve, &quantumCurve, &potential})
    if (c->GetN() >= 1) c->SetValue(0, c->GetValue(1));
  graph->StopProgress();
  graph->CreatePlots(2, false);
  const double csClassical = classical.sigma[1];
  const double csQuantum = quantum.sigma[2];
  // Taking the smaller value keeps the line at the fusion radius inside the frame. For a radius of
  // 10 fm and a second point at 9.5 fm the axis starts at 9.5; with that point at 9.95 fm it would
  // start at 9.9.
  const double xMin = std::min(0.99 * classical.fusionRadius, classicalCurve.GetX(1));
  const double xMax = 1.3 * r.Rint;
  TMyPlot& left = graph->Plot(0);
  left.SetLayout(0, 1000, 500, 0, 0, xMin, xMax, 0, 2.5 * std::max(csClassical, csQuantum), false, true, false);
  distribution* csCurves[] = {&classicalCurve, &quantumCurve};
  const char* csNames[] = {"Classical", "Quantum-Mechanical"};
  const double csWeights[] = {1.0, 1.0};
  // When both runs give exactly the same cross section, one curve stands for both, under the first
  // name of the list.
  left.SetCurves(csClassical == csQuantum ? 1 : 2, csCurves, csNames, csWeights, kLegendBox, true, kCurveStyle,
                 false);
  left.SetAxisTitles("Distance between centers, fm", "Fusion Cross Section, mb");
  left.SetTitle("CS");
  LinesAt(left, csClassical, csQuantum, false);
  TMyPlot& right = graph->Plot(1);
  right.SetLayout(500, 1000, 1000, 0, 0, xMin, xMax, potential.MinValue() - 5, potential.MaxValue() + 5, false,
                  true, false);
  distribution* potentialCurves[] = {&potential};
  const char* potentialNames[] = {"Potential energy (L=0)"};
  right.SetCurves(1, potentialCurves, potentialNames, csWeights, kLegendBox, true, kCurveStyle, false);
  right.SetAxisTitles("Distance between centers, fm", "Potential Energy, MeV");
  right.SetTitle("Barrier");
  right.SetYMarker(0.01, quantum.barrier);
  for (TMyPlot* plot : {&left, &right}) LinesAt(*plot, classical.fusionRadius, classical.barrierPosition, true);
  graph->SetNote(ReactionNote(true).c_str(), 0);
  graph->SetNote(Format("CS~ fusion~$classical$=%.1f mb;    CS~ fusion~$Q-M$=%.1f mb;    B~ fusion~=%.1f MeV;    "
                        "R~ fusion~=%.2f fm;    R~ barrier~=%.2f fm",
                        csClassical, csQuantum, quantum.barrier, quantum.fusionRadius, quantum.barrierPosition)
                     .c_str(),
                 1);
  graph->SetNote("Vertical lines correspond to R~ fusion~   &   R~ barrier~;   Horizontal: Left plot to CS~ fusion~   "
                 "&   Right plot for B~ fusion~",
                 2);
}


namespace {

// Curves of count values over x with their names; the plot keeps copies.
void SetNamedCurves(TMyPlot& plot, std::vector<distribution>& curves, const std::vector<const char*>& names,
                    int style) {
  // The curve count alone sets how many names are read, so the list must hold at least one name
  // for each curve. All curves get weight 1.
  std::vector<distribution*> pointers;
  for (distribution& c : curves) pointers.push_back(&c);
  const std::vector<double> weights(curves.size(), 1.0);
  plot.SetCurves(static_cast<int>(curves.size()), pointers.data(), names.data(), weights.data(), kLegendBox, true,
                 style, false);
}

// The smallest and largest values of the curves listed.
std::pair<double, double> Extent(std::vector<distribution>& curves, std::initializer_list<int> listed) {
  // The limits start inverted, so the first curve replaces both. An empty list would return them
  // as they are, with low above high, so callers must name at least one curve. The indices are not
  // checked.
  double low = 1e50, high = -1e50;
  for (int c : listed) {
    low = std::min(low, curves[c].MinValue());
    high = std::max(high, curves[c].MaxValue());
  }
  return {low, high};
}

}  // namespace

void TMechanismFusionDlg::PlotPotentials() {
  if (!reaction_) return;
  TGraph* graph = NewGraph(this, "Potential energy plot");
  const ReactionNew& r = *reaction_;
  const double Lmax = r.MaxAngularMomentum();
  // The distance axis runs from inside the touching configuration to well beyond the interaction
  // radius. With Cp+Ct = 10 fm and Rint = 12 fm it covers 7.5 to 18 fm, in 128 steps of about 0.08
  // fm.
  const double rLow = 0.75 * r.sumHalfDensityRadii, rHigh = 1.5 * r.Rint;
  constexpr int kIntervals = 128;
  // The order of these momenta fixes the order of the curves: the name lists and the index lists
  // given to Extent below must follow it. Lmax is index 4 among the components, behind the nuclear
  // and Coulomb terms, but index 2 among the totals.
  const double centrifugalL[] = {20.0, static_cast<double>(momenta_.Lcritical), Lmax};
  const double totalL[] = {0.0, static_cast<double>(momenta_.Lcritical), Lmax, 10.0, 20.0, 40.0};
  std::vector<distribution> components(5, distribution(rLow, rHigh, kIntervals, "MeV"));
  std::vector<distribution> totals(6, distribution(rLow, rHigh, kIntervals, "MeV"));
  for (int i = 0; i <= kIntervals; ++i) {
    // All curves are built on the same grid, so the abscissa of the first one serves for them all.
    const double R = components[0].GetX(i);
    components[0].SetValue(i, r.NuclearPotential(R, -1));
    components[1].SetValue(i, r.CoulombPotential(R));
    for (int k = 0; k < 3; ++k) components[2 + k].SetValue(i, r.CentrifugalPotential(R, centrifugalL[k]));
    for (int k = 0; k < 6; ++k) totals[k].SetValue(i, r.TotalPotential(R, totalL[k], -1));
  }
  graph->StopProgress();
  graph->CreatePlots(2, false);
  // The Lmax curves stay out of the ranges.
  const auto [componentLow, componentHigh] = Extent(components, {0, 1, 2, 3});
  const auto [totalLow, totalHigh] = Extent(totals, {0, 1, 3, 4, 5});
  TMyPlot& left = graph->Plot(0);
  left.SetLayout(0, 1000, 500, 0, 0, rLow, rHigh, componentLow - 25, componentHigh + 1, false, true, false);
  SetNamedCurves(left, components,
                 {"V_nuclear", "V_Coulomb", "V_centrifugal at L=20", "V_centrifugal at Lcrit",
                  "V_centrifugal at Lmax"},
                 kCurveStyle);
  left.SetAxisTitles("Distance between centers, fm", "Potential Energy, MeV");
  left.SetTitle("Components");
  left.SetYMarker(0.01, 0);
  TMyPlot& right = graph->Plot(1);
  // The upper limit includes the centre-of-mass energy, so its horizontal line stays visible even
  // when it lies above every total potential in the range.
  right.SetLayout(500, 1000, 1000, 0, 0, rLow, rHigh, totalLow - 25, std::max(totalHigh, r.cmEnergy) + 1, false,
                  true, false);
  SetNamedCurves(right, totals,
                 {"V_total at L=0", "V_total at Lcrit", "V_total at Lmax", "V_total at L=10", "V_total at L=20",
                  "V_total at L=40"},
                 kCurveStyle);
  right.SetAxisTitles("Distance between centers, fm", "Total Potential Energy, MeV");
  right.SetTitle("Total");
  right.SetYMarker(0.001, r.cmEnergy);
  for (TMyPlot* plot : {&left, &right}) LinesAt(*plot, r.sumHalfDensityRadii, r.Rint, true);
  graph->SetNote(ReactionNote(false).c_str(), 0);
  graph->SetNote(MomentumNote(2).c_str(), 1);
  graph->SetNote("Vertical lines correspond to  (C~ p~ + C~ t~)  and  R~ interaction ~, Right horizontal line to "
                 "E~CM~",
                 2);
}

void TMechanismFusionDlg::PlotBarrier() {
  if (!reaction_) return;
  TGraph* graph = NewGraph(this, "Barrier amplitude and position as f(L)");
  ReactionNew& r = *reaction_;
  // FindBarrier leaves its result in the reaction, so the scan over L below would change the
  // barrier that the rest of the dialog reads. These guards put value and position back when the
  // method ends.
  const ScopedValue<double> keepValue(r.barrierValue, r.barrierValue);
  const ScopedValue<double> keepPosition(r.barrierPosition, r.barrierPosition);
  const double Lmax = r.MaxAngularMomentum();
  const double Lplot = std::max(20.0, Lmax + 15);
  // Truncation makes the step 1 or slightly more, so that point i stands for L = i. For Lmax =
  // 60.5 the axis ends at 75.5 with 75 intervals, and the abscissa 74.49 of point 74 is cut to L =
  // 74.
  const int intervals = static_cast<int>(Lplot);
  std::vector<distribution> barriers(3, distribution(0, Lplot, intervals, "V_B"));
  std::vector<distribution> positions(4, distribution(0, Lplot, intervals, "R_B"));
  // The floor keeps the division i / k below defined for a vanishing wave number.
  const double k = std::max(r.waveNumber, 0.00001);
  for (int i = 0; i <= intervals; ++i) {
    const int L = static_cast<int>(barriers[0].GetX(i));
    // The first call works at the fixed distance, the second searches for the position and returns
    // it. Both write barrierValue, so each value must be stored before the next call.
    r.FindBarrier(L, false, -1);
    barriers[0].SetValue(i, r.barrierValue);
    const double RB = r.FindBarrier(L, true, -1);
    barriers[1].SetValue(i, r.barrierValue);
    // The Bass curve is not searched for: it is the Bass barrier raised by the centrifugal energy
    // at the fixed Bass barrier position.
    barriers[2].SetValue(i, r.CentrifugalPotential(r.bassBarrierPosition, i) + r.bassBarrier);
    // X is the impact parameter L/k, and Y completes the right triangle whose hypotenuse is the
    // barrier distance. With RB = 13 fm, L = 50 and k = 10 per fm, X is 5 and Y is 12. Where X
    // exceeds RB there is no such triangle, and Y is set to 0 instead of taking the root of a
    // negative number.
    const double X = i / k;
    positions[0].SetValue(i, RB);
    positions[1].SetValue(i, X);
    positions[2].SetValue(i, RB >= X ? std::sqrt(RB * RB - X * X) : 0);
    positions[3].SetValue(i, r.TurningPoint(r.cmEnergy, L, -1));
  }
  graph->StopProgress();
  graph->CreatePlots(2, false);
  const auto [barrierLow, barrierHigh] = Extent(barriers, {0, 1, 2});
  // Only the barrier distance and the closest approach set the height. Y cannot exceed the barrier
  // distance, while X grows with L and may leave the frame at the top.
  const double positionHigh = Extent(positions, {0, 3}).second;
  TMyPlot& left = graph->Plot(0);
  left.SetLayout(0, 1000, 500, 0, 0, -0.2, Lplot, 0.9 * barrierLow, 1.01 * barrierHigh, false, true, false);
  SetNamedCurves(left, barriers, {"Barrier (R-fixed @ Rint)", "Barrier (R-calc)", "Barrier (Bass, R-fixed @ Rint)"},
                 kCurveStyle);
  left.SetAxisTitles("Angular Momentum, hbar", "Barrier, MeV");
  left.SetTitle("Barrier value");
  left.SetYMarker(0.001, r.cmEnergy);
  TMyPlot& right = graph->Plot(1);
  right.SetLayout(500, 1000, 1000, 0, 0, -0.2, Lplot, 0, 1.01 * positionHigh + 2, false, true, false);
  SetNamedCurves(right, positions,
                 {"R - Barrier position", "X - Barrier position", "Y - Barrier position", "R - max approach"},
                 kPositionStyle);
  right.SetAxisTitles("Angular Momentum, hbar", "Barrier position with R-calc, fm");
  right.SetTitle("Barrier position");
  LinesAt(right, r.sumHalfDensityRadii, r.Rint, false);
  for (TMyPlot* plot : {&left, &right}) LinesAt(*plot, momenta_.Lcritical, Lmax, true);
  graph->SetNote(ReactionNote(true).c_str(), 0);
  graph->SetNote(MomentumNote(2).c_str(), 1);
  graph->SetNote("Vertical lines correspond to L~ critical~  &  L~ maximum~, Horizontal left line to E~ CM~ , "
                 "H.right to  (C~ p~ + C~ t ~)  &  R~ interaction~",
                 2);
}

void TMechanismFusionDlg::PlotProbabilities() {
  if (!reaction_) return;
  TGraph* graph = NewGraph(this, "Probabilities as f (L)");
  // Channels that are missing or were computed with other settings are renewed first. The guards
  // below come after this, so they keep the barrier as this run leaves it.
  if (!channelsValid_ || settingsChanged_) ComputeChannels();
  ReactionNew& r = *reaction_;
  const ScopedValue<double> keepValue(r.barrierValue, r.barrierValue);
  const ScopedValue<double> keepPosition(r.barrierPosition, r.barrierPosition);
  // The right-hand axis is logarithmic, so the lower limit is the smallest positive probability
  // and zeros are skipped. If no channel has a positive value, it stays at 1.
  double channelLow = 1;
  for (const std::vector<double>& channel : channels_.probability)
    for (double p : channel)
      if (p > 0) channelLow = std::min(channelLow, p);
  const double Lmax = r.MaxAngularMomentum();
  const double Lplot = Lmax + 20;
  const int intervals = static_cast<int>(Lplot);
  std::vector<distribution> probabilities(2, distribution(0, Lplot, intervals, "P"));
  double low = 1;
  for (int i = 0; i <= intervals; ++i) {
    const int L = static_cast<int>(probabilities[0].GetX(i));
    const double formation = r.CompoundFormationProbability(L);
    const double penetration = r.Transmission(L, true);
    probabilities[0].SetValue(i, formation);
    probabilities[1].SetValue(i, penetration);
    low = std::min({low, formation, penetration});
  }
  const int Lrun = channels_.Lrun();
  // With as many intervals as the last L of the channel run, index and L are the same number. Each
  // channel therefore needs Lrun + 1 probabilities.
  std::vector<distribution> channels(kFusionChannelCount, distribution(0, Lrun, Lrun, "P"));
  for (int c = 0; c < kFusionChannelCount; ++c)
    for (int L = 0; L <= Lrun; ++L) channels[c].SetValue(L, channels_.probability[c][L]);
  graph->StopProgress();
  graph->CreatePlots(2, false);
  // The logarithmic scale is chosen from the values at L=0 alone: 0.004 for either curve switches
  // it on, while 0.3 and 0.9 leave the axis linear.
  const bool logLeft = probabilities[0].GetValue(0) < 0.01 || probabilities[1].GetValue(0) < 0.01;
  TMyPlot& left = graph->Plot(0);
  left.SetLayout(0, 1000, 500, 0, 0, -0.2, Lplot, 0.9 * low, 1.01, logLeft, true, false);
  SetNamedCurves(left, probabilities, {"P_CN(L) - compound formation", "T(L) - penetration"}, kCurveStyle);
  left.SetTitle("P~CN~, T(L)");
  TMyPlot& right = graph->Plot(1);
  // The frame uses the L range of the left plot, not that of the channel run, so both plots line
  // up and the band from Lcrit to Lmax falls at the same place.
  right.SetLayout(500, 1000, 1000, 0, 0, -0.2, Lplot, 0.9 * channelLow, 1.01, true, true, false);
  std::vector<const char*> channelNames;
  for (const FusionChannelName& name : kFusionChannelNames) channelNames.push_back(name.plot);
  SetNamedCurves(right, channels, channelNames, kCurveStyle);
  right.SetTitle("Compound 1st step de-excitation");
  for (TMyPlot* plot : {&left, &right}) {
    plot->SetAxisTitles("Angular Momentum, hbar", "Probability");
    LinesAt(*plot, momenta_.Lcritical, Lmax, true);
    plot->SetYMarker(1e-7, 1);
  }
  graph->SetNote(ReactionNote(true).c_str(), 0);
  graph->SetNote(MomentumNote(1).c_str(), 1);
  graph->SetNote("Vertical lines correspond to   L~ critical~  &   L~ maximum~", 2);
}

namespace {

// Cells of one map over distance and angular momentum: centres, half widths, values.
struct PotentialMapCells {
  // The three lists run in parallel, one entry per cell; Add keeps them the same length, on which
  // SetInto relies when it takes its count from R.
  std::vector<double> R, L, value;
  void Add(double r, double l, double v) {
    R.push_back(r);
    L.push_back(l);
    value.push_back(v);
  }
  void SetInto(TMyPlot& plot, double halfR) const {
    // A half height of 0.5 lets the cell of each whole L reach from L - 0.5 to L + 0.5, so
    // neighbouring rows touch without a gap.
    const std::vector<double> halfWidth(R.size(), halfR), halfHeight(R.size(), 0.5);
    plot.SetCells(static_cast<int>(R.size()), R.data(), halfWidth.data(), L.data(), halfHeight.data(), value.data(),
                  false, kPlotChart, nullptr, nullptr);
  }
};

// A linear colour scale of 17 steps from low.
void SetLinearColourScale(TMyPlot& plot, double low, double step) {
  // The colours are recomputed after the new limits are in place; setting the fields alone would
  // not refresh them.
  ZScale& z = plot.GetZScale();
  z.log = false;
  z.linearMin = low;
  z.linearStep = step;
  plot.ComputeColourScale();
}

}  // namespace

void TMechanismFusionDlg::PlotPotentialMap() {
  if (!reaction_) return;
  TGraph* graph = NewGraph(this, "2D Potential plots as f(R,L) & df(R,L)/dR", kPlotChart);
  const ReactionNew& r = *reaction_;
  constexpr int kDistances = 100;
  const double Rsum = r.sumSharpRadii;
  const double Rmin = 0.8 * Rsum, Rmax = r.Rint + 3;
  // Dividing by one less than the number of columns puts the first on Rmin and the last on Rmax.
  // For 8 to 15 fm the step is 7/99, about 0.07 fm, and cells half a step wide to each side join
  // up.
  const double dR = (Rmax - Rmin) / (kDistances - 1);
  const double Lcritical = momenta_.Lcritical;
  // The top lies above Lcritical, so its line stays in the frame, and is never below 11. With
  // Lcritical = 45 and Lmax = 60 it is 61.5, and the rows run from 0 to 61.
  const double Ltop = std::max(Lcritical, std::max(10.0, r.MaxAngularMomentum() + 0.5)) + 1;
  PotentialMapCells potential, slope;
  for (int L = 0; L <= Ltop; ++L) {
    graph->SetProgress(static_cast<int>(L * 100 / Ltop));
    double previous = 0;
    for (int j = 0; j < kDistances; ++j) {
      const double R = Rmin + j * dR;
      const double V = r.TotalPotential(R, L, -1);
      potential.Add(R, L, V);
      // The slope is the difference from the column to the left, in MeV per step and not divided
      // by dR. The first column has no left neighbour and is entered as absent; previous starts
      // afresh on every row.
      slope.Add(R, L, j == 0 ? kAbsentValue : V - previous);
      previous = V;
    }
  }
  graph->StopProgress();
  graph->CreatePlots(2, false);
  TMyPlot& upper = graph->Plot(0);
  TMyPlot& lower = graph->Plot(1);
  upper.SetLayout(0, 1000, 900, 490, 2, Rmin - dR, Rmax + dR, -0.5, 1.1 * Ltop, false, true, false);
  lower.SetLayout(0, 510, 900, 0, 2, Rmin - dR, Rmax + dR, -0.5, Ltop + 1, false, true, false);
  potential.SetInto(upper, dR / 2);
  slope.SetInto(lower, dR / 2);
  upper.SetTitle(" V = f(R,L)");
  lower.SetTitle(" dV/dR = df(R,L)/dR");
  for (TMyPlot* plot : {&upper, &lower}) {
    plot->SetUnit("MeV");
    plot->SetAxisTitles("Distance between centers, fm", "Angular Momentum, hbar");
    plot->IdentSettings().labels.show = 2;  // the cells are no nuclei
    LinesAt(*plot, r.sumHalfDensityRadii, r.Rint, true);
    plot->SetYMarker(0.001, Lcritical);
  }
  // From the barrier region at L = 0 to the touching configuration at the grazing L.
  const double corners[] = {r.TotalPotential(Rsum, 0, -1), r.TotalPotential(Rmin, r.Lgrazing2, -1),
                            r.TotalPotential(r.Rint, 0, -1)};
  // Three corner values set the colour range instead of the extremes of the whole map, so the
  // steep outer cells do not use up the scale. For 180, 230 and 200 MeV it runs from 180 to 230.
  // The floor of 1 MeV prevents a zero step when the corners agree.
  const auto [zmin, zmax] = std::minmax_element(std::begin(corners), std::end(corners));
  SetLinearColourScale(upper, *zmin, std::max(1.0, *zmax - *zmin) / kColourLevels);
  const ZScale& slopeScale = lower.GetZScale();
  // The top of the existing scale is worked out before the scale is changed, because slopeScale
  // refers to the same object. A range from -10 to 7 becomes 0 to 7, which gives all the colours
  // to the region where the potential rises with distance. If no slope is positive, the scale
  // stays as it was.
  const double slopeTop = slopeScale.linearMin + kColourLevels * slopeScale.linearStep;
  if (slopeTop > 0) SetLinearColourScale(lower, 0, slopeTop / kColourLevels);
  graph->SetNote(ReactionNote(false).c_str(), 0);
  graph->SetNote(MomentumNote(2).c_str(), 1);
  graph->SetNote("Vertical lines correspond to  (C~p~ + C~t~)  and R~interaction~, Horizontal line to L~critical~",
                 2);
}

}  // namespace zefa::ui
