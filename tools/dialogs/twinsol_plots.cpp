/*
 * Builds three graph windows: the six-plot view of computed beam and ray curves, the parameter
 * scan, and the outline of one solenoid. In each, curves are gathered with their names in a
 * PlotContent, the axis limits are worked out from the data or the geometry, and the content is
 * handed to the plots after the graph has created them. The windows delete themselves on close, so
 * a returned pointer is good only while its window is open.
 */
#include "tools/dialogs/twinsol_plots.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "beamline/twin_solenoid.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "platform/system/user_channel.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "tools/setup/twinsol_plot_texts.h"
#include "tools/setup/twinsol_scan.h"
#include "tools/setup/twinsol_transport.h"

namespace zefa::ui {

namespace {

// Indexed by coordinate number, so the order is tied to kRadius = 4 and kAngle = 5; the scan's
// matrix names use only the first four letters.
constexpr char kCoordinateLetters[] = "XTYPra";
constexpr const char* kFamilyNames[kTwinsolFamilyCount] = {"MatrSigma", "MatrRay", "RayTrace"};
constexpr int kRadius = 4, kAngle = 5;
constexpr int kSpatialCoordinates[] = {kX, kY, kRadius};
constexpr int kAngularCoordinates[] = {kA, kB, kAngle};
// Markers are passed as half-width and centre, so this tiny half-width turns a band into a line.
constexpr double kThinBand = 1e-5;
constexpr int kSolenoidMarker = 12, kDefocusingMarker = 5, kAbsorberMarker = 3;

// Frames are in thousandths of the window with the vertical axis pointing up, so top is larger
// than bottom.
struct PlotFrame {
  double left, top, right, bottom;
};
constexpr PlotFrame kWholeFrame = {0, 1000, 1000, 0};
constexpr std::array<PlotFrame, 6> kSixFrames = {{{0, 1000, 333, 500},
                                                  {333, 1000, 667, 500},
                                                  {667, 1000, 1000, 500},
                                                  {0, 500, 333, 0},
                                                  {333, 500, 667, 0},
                                                  {667, 500, 1000, 0}}};
// Plots 0 and 2 share the upper half and plot 1 sits centred below them.
constexpr std::array<PlotFrame, 3> kThreeFrames = {{{0, 1000, 500, 500}, {100, 500, 900, 0}, {500, 1000, 1000, 500}}};
// Filled column by column: plots 0 and 1 on the left, 2 and 3 on the right.
constexpr std::array<PlotFrame, 4> kFourFrames = {
    {{0, 1000, 500, 500}, {0, 500, 500, 0}, {500, 1000, 1000, 500}, {500, 500, 1000, 0}}};

// The curves of one plot with their names, owned until the plot has copied them.
struct PlotContent {
  // Entry i here belongs to entry i of names; Add keeps the two in step.
  std::vector<std::unique_ptr<distribution2>> curves;
  std::vector<std::string> names;

  void Add(std::unique_ptr<distribution2> curve, std::string name) {
    curves.push_back(std::move(curve));
    names.push_back(std::move(name));
  }
  // The arrays of pointers and texts are temporary and point into this object, so it has to stay
  // unchanged until the call returns.
  void Into(TMyPlot& plot, int drawMethod) const {
    std::vector<distribution2*> pointers;
    std::vector<const char*> texts;
    for (std::size_t i = 0; i < curves.size(); ++i) {
      pointers.push_back(curves[i].get());
      texts.push_back(names[i].c_str());
    }
    const std::vector<double> weights(curves.size(), 1.0);
    plot.SetCurvesFromDistributions(static_cast<int>(curves.size()), pointers.data(), texts.data(), weights.data(),
                                    kLegendBox, true, drawMethod, false);
  }
};

// The order here is also the order in which curves are added to the plots, whichever options are
// on.
std::vector<int> ShownFamilies(const TwinsolPlotOptions& options) {
  std::vector<int> families;
  if (options.beamSigma) families.push_back(kBeamSigmaFamily);
  if (options.beamRay) families.push_back(kBeamRayFamily);
  if (options.rayTrace) families.push_back(kRayTraceFamily);
  return families;
}

// For example, an empty prefix, coordinate 0 and family 0 give "X  MatrSigma".
std::string LetterName(const std::string& prefix, int coordinate, int family) {
  return prefix + Format("%c  %s", kCoordinateLetters[coordinate], kFamilyNames[family]);
}

// The six plots' curves of one set; the comparison set's names start with "scratch ".
void CollectSixPlots(std::array<PlotContent, 6>& plots, TwinsolCurves& set, const TwinsolPlotOptions& options,
                     const std::string& prefix) {
  // Plots get copies, so rewriting the abscissas for the XY plot below leaves the curve set
  // untouched.
  const auto copy = [&set](int family, int c) { return std::make_unique<distribution2>(set.Family(family, c)); };
  for (int family : ShownFamilies(options)) {
    plots[0].Add(copy(family, options.coordinate), LetterName(prefix, options.coordinate, family));
    for (int c : kSpatialCoordinates) plots[2].Add(copy(family, c), LetterName(prefix, c, family));
    for (int c : kAngularCoordinates) plots[3].Add(copy(family, c), LetterName(prefix, c, family));
    // Starts from Y against z and replaces each abscissa by the X value of the same index, which
    // pairs the points correctly only if both curves share one z grid. GetN is the last index,
    // hence the inclusive loop.
    auto xy = copy(family, kY);
    for (int i = 0; i <= xy->GetN(); ++i) xy->SetX(i, set.Family(family, kX).GetValue(i));
    // The abscissas have just changed from z to X, so the stored range has to be renewed.
    xy->UpdateRange();
    plots[4].Add(std::move(xy), prefix + "XY  " + kFamilyNames[family]);
  }
  // Velocities and fields are added whichever families are switched on, because they do not pass
  // through ShownFamilies.
  const auto velocities = TwinsolVelocities(set);
  for (int k = 0; k < kTwinsolVelocityCount; ++k)
    plots[1].Add(std::make_unique<distribution2>(*velocities[k]),
                 prefix + Format("%s  %s", kTwinsolVelocityNames[k], kFamilyNames[kRayTraceFamily]));
  plots[5].Add(std::make_unique<distribution2>(set.Tracked(kTrackedRadialField)), prefix + " BR ");
  plots[5].Add(std::make_unique<distribution2>(set.Tracked(kTrackedAxialField)), prefix + " BZ ");
}

// The limits start inverted so that the first point read replaces all four.
struct Extent {
  double xLow = 1e300, xHigh = -1e300, low = 1e300, high = -1e300;
};

Extent ExtentOf(const PlotContent& content) {
  Extent e;
  for (const auto& curve : content.curves)
    for (int i = 0; i <= curve->GetN(); ++i) {
      e.xLow = std::min(e.xLow, curve->GetXAt(i));
      e.xHigh = std::max(e.xHigh, curve->GetXAt(i));
      e.low = std::min(e.low, curve->GetValue(i));
      e.high = std::max(e.high, curve->GetValue(i));
    }
  return e;
}

// The coils from 1 mm inside their entrance to 1 mm inside their exit and the
// absorber; spatial plots give them the height of the bore.
std::vector<BlockPlotPosition> SetupMarkers(const G_twinsol& model, bool spatial) {
  constexpr const char* kLabels[] = {"SOL1", "SOL2", "Defs"};
  std::vector<BlockPlotPosition> markers;
  for (int i = 0; i < o_twinsol::kCoilCount; ++i) {
    const o_solenoid& coil = model.coils[i];
    if (!coil.enabled) continue;
    // Bore is in metres and spatial plots are in mm: a bore of 0.15 gives a box from -150 to 150.
    // Other plots have no such scale, so both limits are kFrameEdge.
    const double height = spatial ? 1000 * coil.bore : kFrameEdge;
    markers.emplace_back(i == 2 ? kDefocusingMarker : kSolenoidMarker, kLabels[i], coil.CoilStartInside(true),
                         coil.CoilEndInside(true), spatial ? -height : kFrameEdge, height);
  }
  if (model.absorberOn) {
    // The absorber is drawn at a fifth of the first coil's bore, 30 mm for a bore of 0.15 m, and
    // with a fixed length of 0.05 m.
    const double height = spatial ? 200 * model.coils[0].bore : kFrameEdge;
    markers.emplace_back(kAbsorberMarker, "Degr", model.absorberPosition, model.absorberPosition + 0.05,
                         spatial ? -height : kFrameEdge, height);
  }
  return markers;
}

bool IsSpatial(int coordinate) { return coordinate == kX || coordinate == kY || coordinate == kRadius; }

}  // namespace

TGraph* PlotTwinsolCurves(QWidget* parent, G_twinsol& model, TwinsolCurves& curves, TwinsolCurves* comparison,
                          const TwinsolPlotOptions& options) {
  std::array<PlotContent, 6> plots;
  CollectSixPlots(plots, curves, options, "");
  // The comparison needs both a stored set and its option. It joins the same plots, so the extents
  // below cover both sets.
  if (comparison != nullptr && options.comparison) CollectSixPlots(plots, *comparison, options, "scratch ");

  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle("Two-solenoid separator");
  graph->CreatePlots(6, false);
  // Kept in a named string because titles holds only a pointer to its text.
  const std::string selected = std::string("select: ") + kCoordinateLetters[options.coordinate];
  const char* spatialTitle = "X,Y,R (mm)";
  const char* angularTitle = "angle (mrad)";
  const std::array<std::array<const char*, 3>, 6> titles = {{
      {selected.c_str(), "Z (m)", IsSpatial(options.coordinate) ? spatialTitle : angularTitle},
      {"velocity", "Z (m)", "beta"},
      {"spatial", "Z (m)", spatialTitle},
      {"angular", "Z (m)", angularTitle},
      {"XY-plane", "X (mm)", "Y (mm)"},
      {"B-field (@ ray trajectory)", "Z (m)", "B (Tesla)"},
  }};
  const double firstLength = model.coils[0].TotalLength();
  const double total = model.TotalLength();
  for (int p = 0; p < 6; ++p) {
    const Extent e = ExtentOf(plots[p]);
    // The margin is 3% of the span, so a span of 100 gives 3. The floor of 1e-5 keeps a flat curve
    // from producing an axis of zero height.
    const double margin = 0.03 * std::max(e.high - e.low, 1e-5);
    TMyPlot& plot = graph->Plot(p);
    const PlotFrame& f = kSixFrames[p];
    plot.SetLayout(f.left, f.top, f.right, f.bottom, 1, std::min(0.0, e.xLow) - 0.1, e.xHigh + 1.0, e.low - margin,
                   e.high + margin, false, false, false);
    plots[p].Into(plot, kDrawSimpleLine);
    plot.SetTitle(titles[p][0]);
    plot.SetAxisTitles(titles[p][1], titles[p][2]);
    plot.SetYMarker(kThinBand, 0);
    // This plot has X, not z, on its horizontal axis, so it gets a line through zero and skips the
    // length band and block markers.
    if (p == 4) {
      plot.SetXMarker(kThinBand, 0);
      continue;
    }
    // The band covers everything behind the first block: lengths of 2 and 5 in total give
    // half-width 1.5 around 3.5, thus 2 to 5. When the two lengths are equal, kThinBand still
    // leaves a line at the end.
    plot.SetXMarker((total - firstLength) / 2 + kThinBand, (firstLength + total) / 2);
    // Plot 2 is spatial by definition, while plot 0 depends on the selected coordinate.
    const auto markers = SetupMarkers(model, p == 2 || (p == 0 && IsSpatial(options.coordinate)));
    plot.SetBlockPositions(static_cast<int>(markers.size()), markers.data());
  }
  const TwinsolNotes notes = TwinsolSetupNotes(model);
  for (int i = 0; i < 3; ++i) graph->SetNote(notes[i].c_str(), i);
  graph->showMaximized();
  return graph;
}

TGraph* PlotTwinsolScan(QWidget* parent, G_twinsol& model, TwinsolCurves& curves, int parameterEntry,
                        int quantityEntry, const TwinsolPlace& place) {
  const std::vector<std::string> parameters = TwinsolScanParameters(model);
  // An entry outside the list is moved to its nearest end instead of reading past it.
  parameterEntry = std::clamp(parameterEntry, 0, static_cast<int>(parameters.size()) - 1);
  const std::string& parameterText = parameters[parameterEntry];
  const TwinsolScanRange range = TwinsolParameterRange(model, TwinsolParameterAt(model, parameterEntry));
  // Checked before any window is created; callers have to expect a null result here.
  if (range.Empty()) {
    User().MessageBox(Format("The solenoid's block is too short to move its coil:\nthe parts would run from "
                             "%.4f m down to %.4f m.\n\nLengthen the block to at least 1.5 coil lengths + 0.11 m.",
                             range.from, range.to),
                      parameterText, mb::kOk | mb::kIconWarning);
    return nullptr;
  }
  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle("Two-solenoid separator scan");
  // Shown before the scan starts so that progress is visible while it runs.
  graph->show();
  graph->StartProgress();
  // The callback returns false once Escape is pressed, asking the scan to stop. Whatever the scan
  // returns is then plotted in the same way.
  const TwinsolScan scan = RunTwinsolScan(model, curves, parameterEntry, quantityEntry, place.z, [graph](int percent) {
    graph->SetProgress(percent);
    return !User().EscapePressed();
  });
  graph->StopProgress();

  const std::vector<std::string> quantities = TwinsolScanQuantities();
  const int group = scan.quantity.group;
  const auto curveName = [&](int q) {
    // q counts a 4 by 4 matrix row by row: q = 6 is row 1, column 2, named "T/Y".
    if (group == kScanMatrix) return Format("matr \"%c/%c\"    ", kCoordinateLetters[q / 4], kCoordinateLetters[q % 4]);
    // Field names start at entry 34 of the quantity list and other groups at multiples of the
    // coordinate count, so a change in that list's order has to be followed here.
    return quantities[group == kScanFields ? 34 + q : group * kTwinsolCoordinateCount + q];
  };
  const auto yTitle = [&](int p) -> std::string {
    if (group >= kScanMatrix) return scan.plots[p].title;
    // Even offsets are the lengths X, Y and r, odd ones the angles T, P and a.
    if (p == 1) return scan.quantity.offset % 2 == 0 ? "mm" : "mrad";
    return scan.plots[p].title;
  };
  graph->CreatePlots(static_cast<int>(scan.plots.size()), false);
  for (int p = 0; p < graph->PlotCount(); ++p) {
    const TwinsolScanPlot& source = scan.plots[p];
    PlotContent content;
    for (std::size_t c = 0; c < source.curves.size(); ++c)
      content.Add(std::make_unique<distribution2>(*source.curves[c]), curveName(source.quantities[c]));
    const double margin = std::max(0.05 * std::fabs(source.high - source.low), 0.1);
    double yLow = source.low - margin;
    // A wholly positive curve keeps its axis from dropping below zero: low 2 and high 102 give a
    // margin of 5, and -3 becomes 0.
    if (source.low > 0 && yLow < 0) yLow = 0;
    // The group fixes the layout, so the scan must not return more plots than its frame table
    // holds; a field scan has the whole window for one plot.
    const PlotFrame& f = group == kScanMatrix ? kFourFrames[p] : group == kScanFields ? kWholeFrame : kThreeFrames[p];
    TMyPlot& plot = graph->Plot(p);
    plot.SetLayout(f.left, f.top, f.right, f.bottom, 1, 0.99 * range.from, 1.01 * range.to, yLow,
                   source.high + margin, false, false, false);
    content.Into(plot, kDrawTwoPoint);
    plot.SetTitle(source.title.c_str());
    plot.SetAxisTitles(parameterText.c_str(), yTitle(p).c_str());
    plot.SetXMarker(kThinBand, scan.startValue);
    plot.SetYMarker(kThinBand, 0);
  }
  const TwinsolNotes notes = TwinsolScanNotes(scan, parameterText, place.label, place.z, place.InCoil());
  for (int i = 0; i < 3; ++i) graph->SetNote(notes[i].c_str(), i);
  if (group != kScanFields) graph->showMaximized();
  return graph;
}

TGraph* PlotSolenoidScheme(QWidget* parent, const o_solenoid& coil) {
  const double block = coil.TotalLength();
  const double first = coil.firstHalf;
  struct Outline {
    const char* name;
    double left, right, low, high;
  };
  // The coil and the bore must stay entries 0 and 1, since the markers below pick them by index.
  // The bore box is centred on the first half's end and cut 1 mm inside the block: with block 1.0,
  // centre 0.5 and drawing length 1.2, it runs from 0.001 to 0.999.
  std::vector<Outline> outlines = {
      {"Coil (Eff.radius)", coil.CoilStartInside(false), coil.CoilEndInside(false), 0, coil.effectiveRadius},
      {"Solenoid (Bore)", std::max(0.001, first - coil.drawingLength / 2),
       std::min(first + coil.drawingLength / 2, block - 0.001), 0, coil.bore}};
  const SolenoidElectrode& e = coil.electrode;
  // The electrode box starts at its inner radius, not at the axis, and is kept 10 mm inside the
  // block ends.
  if (e.on)
    outlines.push_back({"Electrode", std::max(0.01, first + e.centreOffset - e.length / 2),
                        std::min(first + e.centreOffset + e.length / 2, block - 0.01), e.innerRadius, e.outerRadius});
  PlotContent content;
  double top = 0;
  for (const Outline& o : outlines) {
    // Last index 4 means five points; the fifth repeats the first corner to close the rectangle.
    auto curve = std::make_unique<distribution2>(0.0, 1.0, 4);
    const std::array<std::pair<double, double>, 5> corners = {
        {{o.left, o.low}, {o.left, o.high}, {o.right, o.high}, {o.right, o.low}, {o.left, o.low}}};
    for (int i = 0; i < 5; ++i) curve->PutPoint(i, corners[i].first, corners[i].second);
    curve->UpdateRange();
    content.Add(std::move(curve), o.name);
    top = std::max(top, o.high);
  }
  const std::array<BlockPlotPosition, 2> markers = {
      BlockPlotPosition(kSolenoidMarker, "", outlines[0].left, outlines[0].right, 0, outlines[0].high),
      BlockPlotPosition(kDefocusingMarker, "", outlines[1].left, outlines[1].right, 0, outlines[1].high)};

  auto* graph = new TGraph(parent, kPlotPointCurves, 0, 0);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle("Solenoid");
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(kWholeFrame.left, kWholeFrame.top, kWholeFrame.right, kWholeFrame.bottom, 1, -0.1, block + 0.1,
                 -0.001, 1.1 * top, false, false, false);
  content.Into(plot, kDrawSimpleLine);
  plot.SetAxisTitles("Length [m]", "Radius [m]");
  // Shades the second half of the block: halves of 0.4 and 0.6 in a block of 1.0 give half-width
  // 0.3 around 0.7, thus 0.4 to 1.0.
  plot.SetXMarker(coil.secondHalf / 2, (first + block) / 2);
  // With an electrode, the band fills the opening from the axis to its inner radius; without one
  // it shrinks to a line at the axis.
  const double band = e.on ? e.innerRadius : kThinBand;
  plot.SetYMarker(band / 2, band / 2);
  plot.SetBlockPositions(static_cast<int>(markers.size()), markers.data());
  graph->show();
  return graph;
}

}  // namespace zefa::ui
