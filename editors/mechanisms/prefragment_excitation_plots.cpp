/*
 * Computes the excitation energy that four models give a prefragment of the current projectile and
 * draws it against the prefragment's mass or charge. Both plot functions first scan the masses
 * 1..Ap-1 at the most probable Z, which gives means, widths, temperatures and geometrical cross
 * sections; the charge plot then folds over A and Z with the cross section as weight. The finished
 * curves go to Draw, mostly with axis limits taken from ValueSpan. The models run on the shared
 * gFireball, so the results of one model have to be read or copied before the next one runs.
 */
#include "editors/mechanisms/prefragment_excitation_plots.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/abrasion_probability.h"
#include "deexcitation/decay_widths.h"
#include "deexcitation/excitation_corrections.h"
#include "deexcitation/fireball.h"
#include "deexcitation/level_density.h"
#include "deexcitation/reaction_new.h"
#include "engine/setting_descriptions.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "reactions/fragmentation_parametrisations.h"

namespace zefa::ui {

const std::array<const char*, kExcitationModelCount> gExcitationModelNames = {
    "0 - Geometrical abrasion model", "1 - Hole energies (Gaimard-Schmidt)",
    "2 - Parametrized Gaussian distribution", "3 - Exponential excitation-energy distribution"};

namespace {

constexpr double kNoSum = 0.00001;  // a cross-section sum not above it has no mean mass

// A plot's rectangle in a window of 1000 by 1000 units. The vertical coordinate grows upwards, so
// top is the larger number: {0, 1000, 333, 500} is the left third of the upper half.
struct ExcitationPlotFrame {
  double left, top, right, bottom;
};

// The reaction: projectile and the first component of the target.
struct Reaction {
  int Ap = 0, Zp = 0, At = 0, Zt = 0;
};

Reaction CurrentReaction() {
  // Without a target block the target counts as A = 0, Z = 0.
  const Compound* target = gTargetBlock ? &gTargetBlock->Material() : nullptr;
  return {gProjectile->GetA(), gProjectile->GetZ(), target ? target->GetComponentA(0) : 0,
          target ? target->GetComponentZ(0) : 0};
}

// A curve over 1..last with one point per whole number (at least one interval).
distribution WholeNumberCurve(int last, const char* name) {
  // The third argument is the number of intervals, one less than the number of points. With last =
  // 50 there are 49 intervals of width 1, and point i stands at x = i + 1, which is why the loops
  // store mass A at index A - 1. For last below 2 the range is widened to 1..2, so that it never
  // has zero width.
  return distribution(1, std::max(last, 2), std::max(last - 1, 1), "", name);
}

// Starts inverted, so the first Add sets both ends. As long as lo > hi, nothing has been added.
struct Span {
  double lo = 1e300, hi = -1e300;
  void Add(double v) { lo = std::min(lo, v), hi = std::max(hi, v); }
};

// Smallest and largest value over all the curves, for choosing axis limits. The value -777 marks a
// point without a result, and counting it would pull the lower limit far below the real data.
Span ValueSpan(const std::vector<distribution*>& curves, double weight = 1) {
  Span span;
  for (distribution* c : curves)
    for (int i = 0; i <= c->GetN(); ++i)
      if (c->GetValue(i) != -777) span.Add(c->GetValue(i) * weight);
  // With no usable point the inverted start values would reach the axes, so a plain 0..1 is
  // returned instead.
  if (span.lo > span.hi) span = {0, 1};
  return span;
}

struct PlotText {
  const char* title;
  const char* xTitle;
  const char* yTitle;
};

// names must hold one entry per curve, and so must weights unless it is empty, which means weight
// 1 for each curve. SetCurves receives only the number of curves and bare pointers, so a shorter
// list would be read past its end.
void Draw(TMyPlot& plot, ExcitationPlotFrame f, const std::vector<distribution*>& curves, std::vector<const char*> names,
          std::vector<double> weights, double xLow, double xHigh, double yLow, double yHigh, bool yLog,
          PlotText text) {
  if (weights.empty()) weights.assign(curves.size(), 1.0);
  plot.SetCurves(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), kLegendBox, true,
                 kDrawSimpleLine, false);
  plot.SetLayout(f.left, f.top, f.right, f.bottom, 0, xLow, xHigh, yLow, yHigh, yLog, true, false);
  plot.SetAxisTitles(text.xTitle, text.yTitle);
  plot.SetTitle(text.title);
}

std::vector<const char*> ModelNames() { return {gExcitationModelNames.begin(), gExcitationModelNames.end()}; }

// The pointers refer to the caller's own array, so they are valid only while that array lives. The
// reference parameter also keeps temporaries out.
template <std::size_t N>
std::vector<distribution*> Pointers(std::array<distribution, N>& curves) {
  std::vector<distribution*> pointers;
  for (distribution& c : curves) pointers.push_back(&c);
  return pointers;
}

// The values of one geometrical-correction setting, per mass: the
// geometrical cross section and the mean impact parameter of A and A + 1.
struct GeometryByMass {
  std::vector<double> crossSection, impact;
};

// Runs over all masses with the geometrical correction switched on or off for this scope only.
// Both vectors are filled in step, so the entry for mass A is at index A - 1.
GeometryByMass GeometryAt(int Ap, bool corrected) {
  const ScopedValue<int> correction(gFireballSettings.geometricCorrection, corrected ? 1 : 0);
  Fireball& fireball = *gFireball;
  GeometryByMass g;
  for (int A = 1; A < Ap; ++A) {
    double eLow = 0, eHigh = 0;
    // The energy limits are passed because the call takes them; only the returned cross section is
    // used.
    g.crossSection.push_back(PrefragmentExcitationDistribution(fireball, A, eLow, eHigh, true));
    const double b1 = fireball.LocatedImpactParameter(A, true);
    // The impact parameter of mass A is taken midway between those located for A and A + 1. For
    // the heaviest prefragment A + 1 is the whole projectile, so the sum of the radii takes the
    // place of the upper value: with Ap = 48 this happens at A = 47.
    const double b2 = A + 1 == Ap ? fireball.RadiusSum() : fireball.LocatedImpactParameter(A + 1, true);
    g.impact.push_back(0.5 * (b1 + b2));
  }
  return g;
}

// Everything per mass at the most probable Z.
struct MassScan {
  // One curve per model, each over 1..Ap-1. The lists have to be extended together with
  // kExcitationModelCount.
  explicit MassScan(const Reaction& r)
      : mean{Curve(r), Curve(r), Curve(r), Curve(r)},
        width{Curve(r), Curve(r), Curve(r), Curve(r)},
        temperature{Curve(r), Curve(r), Curve(r), Curve(r)} {}
  static distribution Curve(const Reaction& r) { return WholeNumberCurve(r.Ap - 1, ""); }

  std::array<distribution, kExcitationModelCount> mean, width, temperature;
  GeometryByMass with, without;
};

// Fills the curves of each model for each mass at its most probable Z. A null graph only switches
// the progress reports off, which the charge plot uses to keep its own progress scale.
MassScan ScanMasses(const Reaction& r, const ExcitationModelChoice& c, TGraph* graph) {
  MassScan scan(r);
  scan.with = GeometryAt(r.Ap, true);
  scan.without = GeometryAt(r.Ap, false);
  if (graph) graph->SetProgress(30);
  for (int model = 0; model < kExcitationModelCount; ++model) {
    for (int A = 1; A < r.Ap; ++A) {
      const int Z = MostProbablePrefragmentZ(A);
      const Celement prefragment(Z, A - Z);
      const ModelExcitation e = PrefragmentModelExcitation(model, prefragment, c);
      scan.mean[model].PutValue(A - 1, e.mean);
      scan.width[model].PutValue(A - 1, e.sigma);
      // The temperature belongs to the mean after the thermal correction, because
      // PrefragmentModelExcitation has already applied it.
      scan.temperature[model].PutValue(A - 1, NuclearTemperature(prefragment, e.mean, false));
    }
    if (graph) graph->SetProgress(50 + 25 * model);
  }
  return scan;
}

// Plot 0 of the mass plot: the prefragment's E* distribution under each
// model, of integral 100 divided by its maximum, which is its weight.
struct ModelDistributions {
  // Placeholders only: PrefragmentDistributions replaces each one with a copy of the fireball's
  // distribution.
  std::array<distribution, kExcitationModelCount> shapes{distribution(0, 1, 1), distribution(0, 1, 1),
                                                         distribution(0, 1, 1), distribution(0, 1, 1)};
  std::vector<double> weights;
  Span x, top;
};

// Runs each model for its side effect on gFireball, then takes the distribution from there; the
// returned means are not used. Model 0 is called directly because its fourth argument is true
// here, while PrefragmentModelExcitation passes false.
ModelDistributions PrefragmentDistributions(const Celement& prefragment, const ExcitationModelChoice& c) {
  ModelDistributions d;
  for (int model = 0; model < kExcitationModelCount; ++model) {
    if (model == 0)
      PrefragmentExcitation(*gFireball, prefragment.GetA(), true, true, true);
    else
      PrefragmentModelExcitation(model, prefragment, c);
    distribution& shape = d.shapes[model];
    // This has to be a copy, since the next model works on the same fireball.
    shape = gFireball->Excitation();
    const double integral = shape.IntegralSimpson();
    // Brings the area to 100 first and the peak to 1 afterwards, keeping the peak height as the
    // weight. For example, an area of 50 with a peak of 0.4 is doubled to a peak of 0.8; the
    // stored shape then peaks at 1 and has weight 0.8. An empty distribution skips both divisions
    // and gets weight 0.
    if (integral > 0) shape.ScaleValues(100 / integral);
    const double maximum = shape.MaxValue();
    if (maximum > 0) shape.ScaleValues(1 / maximum);
    d.weights.push_back(maximum);
    // x becomes the range that covers all four models, and top.hi the highest peak, which is the
    // upper limit of the y axis.
    d.x.Add(shape.LowX()), d.x.Add(shape.HighX()), d.top.Add(maximum);
  }
  return d;
}

// gProjectile must be set, which both plot functions check before they open a window.
std::string WindowTitle(const Celement& prefragment) {
  std::string target = gTargetBlock ? gTargetBlock->Material().BuildName() : std::string();
  return Format("Excitation energy for %s + %s -> ", gProjectile->GetText(10).c_str(), target.c_str()) +
         prefragment.GetText(10);
}

// The window is shown before the long calculation, so that progress can be seen in it. The plots
// themselves are created later, once the curves are ready.
TGraph* NewWindow(const Celement& prefragment) {
  auto* graph = new TGraph(nullptr, kPlotGridCurves, 1);
  graph->show();
  graph->SetTitle(WindowTitle(prefragment).c_str());
  graph->StartProgress();
  return graph;
}

void FinishWindow(TGraph& graph, const ExcitationModelChoice& c) {
  const std::array<std::string, 3> notes = ExcitationModelNotes(c);
  for (int i = 0; i < 3; ++i) graph.SetNote(notes[i].c_str(), i);
}

}  // namespace

int MostProbablePrefragmentZ(int A) {
  const double Z = Epax100MostProbableZ(gProjectile->GetA(), gProjectile->GetZ(), A);
  // Rounds to the nearest whole charge and keeps it physical: a value of 0.4 at A = 1 rounds to 0
  // and is raised to 1. The inner max keeps the upper bound from falling below the lower one, for
  // which std::clamp is undefined.
  return std::clamp(static_cast<int>(std::lround(Z)), 1, std::max(A, 1));
}

// Needs gFireball to be set and leaves it in the state of the model just run. A model number other
// than 0, 1 or 2 selects the exponential convolution.
ModelExcitation PrefragmentModelExcitation(int model, const Celement& prefragment, const ExcitationModelChoice& c) {
  ModelExcitation e;
  Fireball& fireball = *gFireball;
  switch (model) {
    case 0:
      e.mean = PrefragmentExcitation(fireball, prefragment.GetA(), true, false, true);
      // Model 0 returns only the mean, so the width is read from the fireball, and only after the
      // call.
      e.sigma = fireball.Located().sigma;
      break;
    case 1: PrefragmentShellHoleEnergy(fireball, prefragment, e.mean, e.sigma, c.holeDepth); break;
    case 2: PrefragmentHoleDistribution(fireball, prefragment, e.mean, e.sigma, &c.record); break;
    default: PrefragmentConvolution(fireball, prefragment, e.mean, e.sigma, c.meanTemperature); break;
  }
  // Applied after the switch, so all four models get the same correction and stay comparable.
  ThermalExcitationRatio(prefragment, e.mean, e.sigma);
  return e;
}

std::array<std::string, 3> ExcitationModelNotes(const ExcitationModelChoice& c) {
  // ExcitationMethodText has no parameter for these two values, so the dialog's choice is put into
  // the global options for this scope. The returned array is built before the scope ends, so the
  // texts still see the choice.
  const ScopedValue<double> depth(gExcitationModelOptions.holeDepth, c.holeDepth);
  const ScopedValue<double> temperature(gExcitationModelOptions.meanTemperature, c.meanTemperature);
  // Three notes carry four models: models 1 and 3 share the second line, and model 2 has the
  // third.
  return {ExcitationMethodText(0, &c.record, true, true),
          ExcitationMethodText(1, &c.record, false, false) + "   " + ExcitationMethodText(3, &c.record, false, false),
          ExcitationMethodText(2, &c.record, false, false)};
}

// Returns null, without opening a window, when there is no projectile or no fireball. Otherwise
// all model runs are finished before the plots are created, and the new window is handed to the
// caller.
TGraph* PlotExcitationByMass(const Celement& prefragment, const ExcitationModelChoice& c) {
  if (!gProjectile || !gFireball) return nullptr;
  const Reaction r = CurrentReaction();
  TGraph* graph = NewWindow(prefragment);
  graph->SetProgress(10);
  ModelDistributions d = PrefragmentDistributions(prefragment, c);
  graph->SetProgress(20);
  MassScan s = ScanMasses(r, c, graph);
  graph->StopProgress();
  graph->CreatePlots(7, false);
  // Leaves a margin around the points: for Ap = 48 the axis runs from 0.1 to 47.9 around masses
  // 1..47.
  const double xLow = 0.1, xHigh = r.Ap - 0.1;
  const char* mass = "A prefragment";
  Draw(graph->Plot(0), {0, 1000, 333, 500}, Pointers(d.shapes), ModelNames(), d.weights, d.x.lo, d.x.hi, 0, d.top.hi,
       false, {"Ex.Energy distribution", "Ex.Energy [MeV]", "a.u."});

  const Span means = ValueSpan(Pointers(s.mean));
  // The y axis starts at 0 unless a mean is negative, in which case it reaches down to that mean.
  Draw(graph->Plot(1), {0, 500, 333, 0}, Pointers(s.mean), ModelNames(), {}, xLow, xHigh, std::min(means.lo, 0.0),
       1.1 * means.hi, false, {"Ex.Energy as f(A_pf)", mass, "Ex.Energy [MeV]"});

  distribution csWith = WholeNumberCurve(r.Ap - 1, ""), csWithout = csWith, csProbable = csWith;
  distribution bWith = csWith, bWithout = csWith, lWave = csWith, lDirect = csWith;
  const Celement beam(r.Zp, r.Ap - r.Zp);
  ReactionNew reaction(beam, gTargetBlock->Material(), gProjectile->GetEnergy(), true);
  // Scales the angular momentum linearly with the impact parameter so that it reaches Ldirect at
  // the sum of the radii. With Ldirect = 100 and a radius sum of 10 fm, an impact parameter of 5
  // fm gives 50.
  const double directPerFermi = reaction.Ldirect / gFireball->RadiusSum();
  for (int A = 1; A < r.Ap; ++A) {
    const int i = A - 1;
    csWith.PutValue(i, s.with.crossSection[i]);
    csWithout.PutValue(i, s.without.crossSection[i]);
    // The share of the mass's cross section that falls on its single most probable Z, whereas the
    // other two curves are sums over Z.
    csProbable.PutValue(i, s.with.crossSection[i] * AbrasionCombinatorialProbability(A, MostProbablePrefragmentZ(A),
                                                                                    r.Ap, r.Zp, r.At, r.Zt));
    bWith.PutValue(i, s.with.impact[i]);
    bWithout.PutValue(i, s.without.impact[i]);
    // Semiclassical estimate L = k * b, drawn beside the scaled Ldirect for comparison.
    lWave.PutValue(i, reaction.waveNumber * s.with.impact[i]);
    lDirect.PutValue(i, directPerFermi * s.with.impact[i]);
  }
  const Span cs = ValueSpan({&csWith, &csWithout, &csProbable});
  Draw(graph->Plot(2), {334, 1000, 666, 500}, {&csWith, &csWithout, &csProbable},
       {"Sum(Z) with ZEFA++ geom.corrections", "Sum(Z) without ZEFA++ geom.corrections",
        "For more probable Z with ZEFA++ geom.corrections"},
       {}, xLow, xHigh, 0, 1.1 * cs.hi, false, {"Geometrical cross section", mass, "Cross section [mb]"});

  const Span widths = ValueSpan(Pointers(s.width));
  Draw(graph->Plot(3), {334, 500, 666, 0}, Pointers(s.width), ModelNames(), {}, xLow, xHigh, 0.1 * widths.lo,
       widths.hi + 0.1, false, {"RMS(Ex.Energy) as f(A_pf)", mass, "RMS(Ex.Energy) [MeV]"});

  distribution limiting = WholeNumberCurve(r.Ap - 1, "");
  for (int A = 1; A < r.Ap; ++A) limiting.PutValue(A - 1, BreakupTemperature(A));
  std::vector<distribution*> temperatures = Pointers(s.temperature);
  // The limiting temperature is a fifth curve that belongs to no model. It is added before
  // ValueSpan so that the axis covers it, and it needs its own name below to keep the two lists
  // equally long.
  temperatures.push_back(&limiting);
  std::vector<const char*> temperatureNames = ModelNames();
  temperatureNames.push_back("Limiting temperature");
  const Span t = ValueSpan(temperatures);
  Draw(graph->Plot(4), {667, 1000, 1000, 500}, temperatures, temperatureNames, {}, xLow, xHigh,
       std::max(0.0, t.lo - 0.1), t.hi + 0.1, false, {"Temperature", mass, "Temperature corresp.to E*"});

  const Span b = ValueSpan({&bWith, &bWithout});
  Draw(graph->Plot(5), {667, 500, 833, 0}, {&bWith, &bWithout}, {"with ZEFA corrections", "without ZEFA corrections"},
       {}, xLow, xHigh, 0, b.hi + 0.1, false, {"Impact parameter*", mass, "Impact parameter* [fm]"});

  const Span l = ValueSpan({&lWave, &lDirect});
  Draw(graph->Plot(6), {834, 500, 1000, 0}, {&lWave, &lDirect}, {"based on wave number (k) ", "normalized on L_direct"},
       {}, xLow, xHigh, 0, l.hi + 1, false,
       {"Angular momentum", mass, "Angular momentum [hbar] (Compound case)"});
  FinishWindow(*graph, c);
  return graph;
}

// Projects the nuclides onto Z. AbrasionCombinatorialProbability splits the cross section of each
// mass over the charges; each quantity is summed with that share as its weight and divided by the
// total at the end. Returns null under the same conditions as the mass plot.
TGraph* PlotExcitationByCharge(const Celement& prefragment, const ExcitationModelChoice& c) {
  if (!gProjectile || !gFireball) return nullptr;
  const Reaction r = CurrentReaction();
  TGraph* graph = NewWindow(prefragment);
  graph->SetProgress(10);
  MassScan s = ScanMasses(r, c, nullptr);
  graph->SetProgress(40);

  const auto zCurve = [&r] { return WholeNumberCurve(r.Zp, ""); };
  distribution csWith = zCurve(), csWithout = zCurve(), epax = zCurve();
  distribution massWith = zCurve(), massWithout = zCurve(), massEpax = zCurve();
  std::array<distribution, kExcitationModelCount> perNucleon{zCurve(), zCurve(), zCurve(), zCurve()};
  std::array<distribution, kExcitationModelCount> widthPerNucleon = perNucleon;
  for (int A = 1; A < r.Ap; ++A) {
    // Integer arithmetic that moves from 40 to just under 90: with Ap = 48, A = 24 gives 40 + 1200
    // / 48 = 65.
    graph->SetProgress(40 + 50 * A / r.Ap);
    // A prefragment can hold no more protons than the projectile has, and no more than its own
    // nucleon number.
    for (int Z = 1; Z <= std::min(r.Zp, A); ++Z) {
      const double p = AbrasionCombinatorialProbability(A, Z, r.Ap, r.Zp, r.At, r.Zt);
      const double with = s.with.crossSection[A - 1] * p, without = s.without.crossSection[A - 1] * p;
      const double final = Epax215CrossSection(r.Ap, r.Zp, r.At, r.Zt, A, Z, 0);
      const int i = Z - 1;
      csWith.AddValue(i, with), massWith.AddValue(i, with * A);
      csWithout.AddValue(i, without), massWithout.AddValue(i, without * A);
      epax.AddValue(i, final), massEpax.AddValue(i, final * A);
      // A nuclide of zero weight adds nothing to the averages, so its four model runs are saved.
      // The skip must stay below the EPAX sums, which do not depend on this weight.
      if (with <= 0) continue;
      for (int model = 0; model < kExcitationModelCount; ++model) {
        const ModelExcitation e = PrefragmentModelExcitation(model, Celement(Z, A - Z), c);
        perNucleon[model].AddValue(i, with * e.mean / A);
        // The widths are averaged linearly, with the same weight as the means.
        widthPerNucleon[model].AddValue(i, with * e.sigma / A);
      }
    }
  }
  for (int Z = 1; Z <= r.Zp; ++Z) {
    const int i = Z - 1;
    // Turns the sums of cross section times A into mean masses. With 2 mb at A = 20 and 6 mb at A
    // = 22 the mean is 172 / 8 = 21.5. Where there is practically no cross section, 2 * Z stands
    // in for it, so the curve has no gap.
    for (auto [sum, weighted] : {std::pair{&csWith, &massWith}, {&csWithout, &massWithout}, {&epax, &massEpax}})
      weighted->PutValue(i, sum->GetValue(i) > kNoSum ? weighted->GetValue(i) / sum->GetValue(i) : 2.0 * Z);
    const double sum = csWith.GetValue(i);
    for (int model = 0; model < kExcitationModelCount; ++model) {
      // The divisor is the corrected cross section because the model sums were weighted with it. A
      // charge without any gets -777, which ValueSpan leaves out.
      perNucleon[model].PutValue(i, sum > 0 ? perNucleon[model].GetValue(i) / sum : -777);
      widthPerNucleon[model].PutValue(i, sum > 0 ? widthPerNucleon[model].GetValue(i) / sum : -777);
    }
  }
  std::array<distribution, kExcitationModelCount> meanByMass = s.mean, widthByMass = s.width;
  for (int model = 0; model < kExcitationModelCount; ++model)
    for (int A = 1; A < r.Ap; ++A) {
      // Energies per nucleon: a mean of 120 MeV at A = 40 becomes 3 MeV.
      meanByMass[model].PutValue(A - 1, s.mean[model].GetValue(A - 1) / A);
      widthByMass[model].PutValue(A - 1, s.width[model].GetValue(A - 1) / A);
    }
  graph->StopProgress();
  graph->CreatePlots(6, false);

  const double zLow = 0.9, zHigh = r.Zp + 0.1;
  const char* charge = "Z prefragment";
  // The cross sections go on a logarithmic axis, so only positive values may set its limits.
  // Values from 0.0004 to 300 give an axis from 0.001, the fixed floor, to 600.
  double smallest = 1e300, largest = 0;
  for (distribution* d : {&csWith, &csWithout, &epax})
    for (int i = 0; i <= d->GetN(); ++i)
      if (d->GetValue(i) > 0) smallest = std::min(smallest, d->GetValue(i)), largest = std::max(largest, d->GetValue(i));
  // With no positive value at all the axis runs from 0.5 to 2, which a logarithmic scale can still
  // show.
  if (largest <= 0) smallest = largest = 1;
  Draw(graph->Plot(0), {0, 1000, 500, 500}, {&csWith, &csWithout, &epax},
       {"AA: Sum(A*) with ZEFA geom corrections", "AA: Sum(A*) without ZEFA geom corrections", "EPAX2: Sum(A-final)"},
       {}, zLow, zHigh, std::max(0.001, 0.5 * smallest), 2 * largest, true,
       {"Geometrical cross section", charge, "Cross section [mb]"});
  const Span masses = ValueSpan({&massWith, &massWithout, &massEpax});
  Draw(graph->Plot(1), {500, 1000, 1000, 500}, {&massWith, &massWithout, &massEpax},
       {"AA: A_pf probable with ZEFA geom correction", "AA: A_pf probable without ZEFA geom correction",
        "EPAX2 : <A_final>"},
       {}, zLow, zHigh, 0, 1.1 * masses.hi, false, {"A probable", charge, "A probable"});
  const Span e = ValueSpan(Pointers(perNucleon));
  Draw(graph->Plot(2), {0, 500, 250, 0}, Pointers(perNucleon), ModelNames(), {}, zLow, zHigh, 0, 1.1 * e.hi, false,
       {"E*/A_pf as f(Z_pf)", charge, "Ex.Energy/A_pf  [MeV]"});
  const Span w = ValueSpan(Pointers(widthPerNucleon));
  Draw(graph->Plot(3), {250, 500, 500, 0}, Pointers(widthPerNucleon), ModelNames(), {}, zLow, zHigh, 0, 1.1 * w.hi,
       false, {"RMS(E*/A_pf) as f(Z_pf)", charge, "RMS(E*/A_pf) [MeV]"});
  const double xLow = 0.1, xHigh = r.Ap - 0.1;
  const Span em = ValueSpan(Pointers(meanByMass));
  Draw(graph->Plot(4), {500, 500, 750, 0}, Pointers(meanByMass), ModelNames(), {}, xLow, xHigh, 0, 1.1 * em.hi, false,
       {"E*/A_pf as f(A_pf)", "A prefragment", "Ex.Energy/A_pf  [MeV]"});
  const Span wm = ValueSpan(Pointers(widthByMass));
  Draw(graph->Plot(5), {750, 500, 1000, 0}, Pointers(widthByMass), ModelNames(), {}, xLow, xHigh, 0, 1.1 * wm.hi,
       false, {"RMS(E*/A_pf) as f(A_pf)", "A prefragment", "RMS(E*/A_pf) [MeV]"});
  FinishWindow(*graph, c);
  return graph;
}

}  // namespace zefa::ui
