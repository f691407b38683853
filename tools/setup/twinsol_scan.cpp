/*
 * Varies one coil parameter or the projectile energy over a range, recomputes the transport for
 * each value and collects results at one place as curves. Selections arrive as plain list indices,
 * so SplitTwinsolQuantity and TwinsolParameterAt must follow the order in which
 * TwinsolScanQuantities and TwinsolScanParameters build their lines. RunTwinsolScan decodes both,
 * fixes the range and the plots, then alternates SetTwinsolParameter and ComputeTwinsolTransport.
 * It works on the caller's own model and puts it back at the end.
 */
#include "tools/setup/twinsol_scan.h"

#include <algorithm>
#include <array>
#include <optional>

#include "beamline/twin_solenoid.h"
#include "foundation/text_format.h"
#include "tools/setup/twinsol_transport.h"

namespace zefa {

namespace {

constexpr std::array<const char*, kTwinsolCoordinateCount> kScanCoordinateNames = {"X",       "T (X')", "Y",
                                                                                    "P (Y')", "R (X&Y)", "A (P&T)"};
// The order is that of TwinsolParameterKind, because the position in this table is used directly
// as the kind.
constexpr std::array<const char*, 6> kScanParameterNames = {"B_field Max", "I (Current)", "Coil Length",
                                                            "Effective Radius", "1-st part", "2-nd part"};
constexpr std::array<const char*, 5> kScanGroupNames = {"Beam Sigma", "Matrix Rays", "Trace rays",
                                                        "Matrix coefficients", "Magentic fileds"};
constexpr char kScanMatrixLetters[] = "XTYP";
// Three families of six coordinates fill entries 0 to 17 and sixteen matrix elements fill 18 to
// 33, so the fields start at 34. Both constants must move with the lists.
constexpr int kFirstMatrixEntry = 18;
constexpr int kFirstFieldEntry = 34;
constexpr double kScanMatrixShift = 0.001;  // keeps equal elements apart

// Row 2, column 1 gives 9, which ScanValue takes apart again as 9 / 4 = 2 and 9 % 4 = 1.
int MatrixElement(int row, int column) { return row * 4 + column; }

// The four plots of matrix elements: their titles and elements in row-major order.
std::vector<TwinsolScanPlot> MatrixScanPlots() {
  const std::array<std::pair<const char*, std::array<int, 4>>, 4> layout = {{
      {"X/X", {MatrixElement(0, 0), MatrixElement(1, 1), MatrixElement(2, 2), MatrixElement(3, 3)}},
      {"X/T [mm/mrad]", {MatrixElement(0, 1), MatrixElement(0, 3), MatrixElement(2, 1), MatrixElement(3, 2)}},
      {"T/X [mrad/mm]", {MatrixElement(1, 0), MatrixElement(1, 2), MatrixElement(2, 3), MatrixElement(3, 0)}},
      {"X/Y", {MatrixElement(0, 2), MatrixElement(1, 3), MatrixElement(2, 0), MatrixElement(3, 1)}},
  }};
  // The plots are created in place and then filled, since their unique_ptr curves rule out copying
  // them from a list.
  std::vector<TwinsolScanPlot> plots(layout.size());
  for (std::size_t p = 0; p < layout.size(); ++p) {
    plots[p].title = layout[p].first;
    plots[p].quantities.assign(layout[p].second.begin(), layout[p].second.end());
  }
  return plots;
}

// A matrix or field selection shows its whole group, whichever entry was picked. A coordinate gets
// three plots: the even offsets in mm, the chosen one alone, and the odd offsets in mrad. The
// entry itself serves only for the title of the middle plot.
std::vector<TwinsolScanPlot> ScanPlotsOf(TwinsolQuantity quantity, int entry) {
  if (quantity.group == kScanMatrix) return MatrixScanPlots();
  std::vector<TwinsolScanPlot> plots;
  if (quantity.group == kScanFields) {
    plots.resize(1);
    plots[0].title = "Field [T]";
    plots[0].quantities = {0, 1};
    return plots;
  }
  plots.resize(3);
  plots[0].title = "mm";
  plots[0].quantities = {0, 2, 4};
  plots[1].title = TwinsolScanQuantities()[entry];
  plots[1].quantities = {quantity.offset};
  plots[2].title = "mrad";
  plots[2].quantities = {1, 3, 5};
  return plots;
}

// The value of quantity q of the group at z from the freshly computed curves
// (matrix elements from the matrix up to z).
double ScanValue(const OPTICAL_MATRIX* matrix, TwinsolCurves& curves, int group, int q, double z) {
  // The matrix pointer is read only for kScanMatrix and may be null otherwise. In the default case
  // the families lie one after another: ray trace Y is 2 * 6 + 2 = 14.
  switch (group) {
    case kScanMatrix: return (*matrix)(q / 4, q % 4);
    case kScanFields: return curves.At(curves.TrackedIndex(q == 0 ? kTrackedRadialField : kTrackedAxialField), z);
    default: return curves.At(group * kTwinsolCoordinateCount + q, z);
  }
}

}  // namespace

std::vector<std::string> TwinsolScanQuantities() {
  std::vector<std::string> lines;
  int entry = 1;
  for (const char* family : {"beam sigma", "beam ray", "ray trace"})
    for (const char* name : kScanCoordinateNames) lines.push_back(Format("%02d. %s: %s", entry++, family, name));
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      lines.push_back(Format("%02d. matrix: %c/%c", entry++, kScanMatrixLetters[row], kScanMatrixLetters[column]));
  lines.push_back(Format("%02d. Field: BR", entry++));
  lines.push_back(Format("%02d. Field: BZ", entry++));
  return lines;
}

std::vector<std::string> TwinsolScanParameters(const G_twinsol& model) {
  std::vector<std::string> lines;
  for (int n = 1; n <= o_twinsol::kCoilCount; ++n) {
    if (!model.coils[n - 1].enabled) continue;
    for (const char* name : kScanParameterNames)
      lines.push_back(Format("%d-%s solenoid: %s", n, n == 1 ? "st" : "nd", name));
  }
  lines.push_back("Fragment energy (MeV/u)");
  return lines;
}

// Entry 14 gives group 2, offset 2. Entry 23 gives the matrix group with row (23 - 18) / 4 = 1,
// its column being dropped, and entry 35 gives the fields with offset 1.
TwinsolQuantity SplitTwinsolQuantity(int entry) {
  if (entry < kFirstMatrixEntry) return {entry / kTwinsolCoordinateCount, entry % kTwinsolCoordinateCount};
  if (entry < kFirstFieldEntry) return {kScanMatrix, (entry - kFirstMatrixEntry) / 4};
  return {kScanFields, entry - kFirstFieldEntry};
}

const char* TwinsolQuantityGroupName(int group) { return kScanGroupNames[std::clamp(group, 0, 4)]; }

// The list holds six lines per enabled coil, so the quotient counts enabled coils and the
// remainder is the kind. With coils 0 and 2 enabled, entry 8 gives 1 and 2, which is the coil
// length of coil 2. Entry 12 finds no coil and falls through to coil -1, the energy. The same
// coils must be enabled as when the list was built.
TwinsolParameter TwinsolParameterAt(const G_twinsol& model, int entry) {
  const int used = entry / static_cast<int>(kScanParameterNames.size());
  int seen = 0;
  for (int i = 0; i < o_twinsol::kCoilCount; ++i) {
    if (!model.coils[i].enabled) continue;
    if (seen++ == used) return {i, entry % static_cast<int>(kScanParameterNames.size())};
  }
  return {};
}

double TwinsolParameterValue(const G_twinsol& model, TwinsolParameter parameter) {
  if (parameter.coil < 0) return model.ion.GetEnergy();
  const o_solenoid& coil = model.coils[parameter.coil];
  switch (parameter.kind) {
    case kScanPeakField: return coil.peakField;
    case kScanCurrent: return coil.current;
    case kScanCoilLength: return coil.coilLength;
    case kScanEffectiveRadius: return coil.effectiveRadius;
    case kScanFirstPart: return coil.firstHalf;
    default: return coil.secondHalf;
  }
}

void SetTwinsolParameter(G_twinsol& model, TwinsolParameter parameter, double value) {
  if (parameter.coil < 0) {
    model.ion.SetEnergy(value);
    return;
  }
  o_solenoid& coil = model.coils[parameter.coil];
  // The length is taken before the switch, since the part that is not scanned is what remains of
  // it: with a block of 3 m, a first part of 1.2 m leaves 1.8 m for the second.
  const double block = coil.TotalLength();
  switch (parameter.kind) {
    // The field mode changes with the value, so that the scanned quantity is the one marked as
    // given.
    case kScanPeakField: coil.peakField = value, coil.fieldMode = kPeakFieldGiven; break;
    case kScanCurrent: coil.current = value, coil.fieldMode = kCurrentGiven; break;
    case kScanCoilLength: coil.coilLength = value; break;
    case kScanEffectiveRadius: coil.effectiveRadius = value; break;
    case kScanFirstPart: coil.firstHalf = value, coil.secondHalf = block - value; break;
    default: coil.secondHalf = value, coil.firstHalf = block - value; break;
  }
  coil.UpdateGeometry();
}

// Field, current, radius and energy run from 0.2 to 4 times the present value, so 5 gives 1 to 20;
// a negative value gives an empty range. Lengths are bounded by the geometry instead: parts of 1 m
// and 1.5 m let the coil length run from 0.001 to 0.999, and a coil of 0.6 m in a block of 3 m
// lets a part run from 0.31 to 2.3.
TwinsolScanRange TwinsolParameterRange(const G_twinsol& model, TwinsolParameter parameter) {
  const double value = TwinsolParameterValue(model, parameter);
  if (parameter.coil < 0) return {0.2 * value, 4 * value};
  const o_solenoid& coil = model.coils[parameter.coil];
  switch (parameter.kind) {
    case kScanCoilLength: return {0.001, std::min(coil.firstHalf, coil.secondHalf) - 0.001};
    case kScanFirstPart:
    case kScanSecondPart: return {coil.coilLength / 2 + 0.01, coil.TotalLength() - coil.coilLength - 0.1};
    default: return {0.2 * value, 4 * value};
  }
}

TwinsolScan RunTwinsolScan(G_twinsol& model, TwinsolCurves& curves, int parameterEntry, int quantityEntry,
                           double z, const std::function<bool(int)>& progress) {
  TwinsolScan scan;
  scan.parameter = TwinsolParameterAt(model, parameterEntry);
  scan.quantity = SplitTwinsolQuantity(quantityEntry);
  scan.range = TwinsolParameterRange(model, scan.parameter);
  scan.startValue = TwinsolParameterValue(model, scan.parameter);
  scan.plots = ScanPlotsOf(scan.quantity, quantityEntry);
  // The curves are made before the test for an empty range, so a scan that returns there still has
  // one curve per quantity, with completed left false.
  for (TwinsolScanPlot& plot : scan.plots)
    for (std::size_t c = 0; c < plot.quantities.size(); ++c)
      plot.curves.push_back(std::make_unique<distribution>(scan.range.from, scan.range.to, kTwinsolScanIntervals));
  if (scan.range.Empty()) return scan;

  // The whole coil is saved, because setting one parameter can also change the field mode, the
  // other part and the geometry. The energy needs only its start value.
  std::optional<o_solenoid> savedCoil;
  if (scan.parameter.coil >= 0) savedCoil = model.coils[scan.parameter.coil];
  const int group = scan.quantity.group;
  scan.completed = true;
  for (int m = 0; m <= kTwinsolScanIntervals; ++m) {
    // A stop leaves the loop instead of returning, so the model is still restored below.
    if (!progress(m * 100 / kTwinsolScanIntervals)) {
      scan.completed = false;
      break;
    }
    // Both ends are included: from 1 to 20, m = 64 gives 10.5 and m = 128 gives 20.
    const double x = scan.range.from + m * (scan.range.to - scan.range.from) / kTwinsolScanIntervals;
    SetTwinsolParameter(model, scan.parameter, x);
    ComputeTwinsolTransport(model, curves);
    const OPTICAL_MATRIX* matrix = group == kScanMatrix ? &model.MatrixUpTo(z) : nullptr;
    for (TwinsolScanPlot& plot : scan.plots)
      for (std::size_t c = 0; c < plot.quantities.size(); ++c) {
        double value = ScanValue(matrix, curves, group, plot.quantities[c], z);
        // The c-th curve of a plot is raised by c * 0.001, so the stored values and the limits low
        // and high contain this shift; the fourth curve lies 0.003 above its computed element.
        if (group == kScanMatrix) value += kScanMatrixShift * static_cast<double>(c);
        plot.curves[c]->PutValue(m, value);
        plot.low = std::min(plot.low, value);
        plot.high = std::max(plot.high, value);
      }
  }
  if (savedCoil) model.coils[scan.parameter.coil] = *savedCoil;
  else SetTwinsolParameter(model, scan.parameter, scan.startValue);
  // The last step left offsets that belong to the scanned value, so they are updated once the coil
  // is back. The curves are not recomputed and still hold the last transport of the scan.
  model.UpdateOffsets();
  return scan;
}

}  // namespace zefa
