/*
 * Converts between field, distance along the focal plane and ion energy, and between distance and
 * detector channel. Energy and distance follow directly from the coefficient table, but the field
 * has to be searched, because the coefficient itself depends on it. The channel conversions share
 * the calibration in gMsp144Settings.
 */
#include "tools/setup/msp144_spectrometer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "matter/range_table.h"
#include "tools/setup/msp144_settings.h"

namespace zefa {

namespace {

// Must stay sorted by field for the search in MSP144Coefficient. The entry at -10000 holds the
// coefficient flat towards zero field, and the last two points also fix the top field.
constexpr std::array<TablePoint, 42> kMsp144Coefficients = {{
    {-10000, 13.15}, {0.001, 13.15}, {0.53, 13.15},   {0.55, 13.15},   {0.56, 13.15},  {0.59, 13.145},
    {0.6, 13.145},   {0.62, 13.14},  {0.635, 13.13},  {0.65, 13.125},  {0.68, 13.1},   {0.73, 13.05},
    {0.75, 13.025},  {0.765, 13.01}, {0.775, 12.995}, {0.8, 12.965},   {0.82, 12.935}, {0.83, 12.925},
    {0.835, 12.92},  {0.84, 12.915}, {0.85, 12.905},  {0.855, 12.895}, {0.875, 12.875}, {0.89, 12.855},
    {0.9, 12.845},   {0.915, 12.83}, {0.92, 12.82},   {0.93, 12.8},    {0.94, 12.775}, {0.95, 12.75},
    {0.96, 12.73},   {0.97, 12.715}, {0.98, 12.675},  {0.99, 12.64},   {1.0, 12.6},    {1.085, 12.34},
    {1.1, 12.3},     {1.13, 12.2},   {1.18, 12.08},   {1.3, 11.79},    {2.0, 9.9},     {5.0, 1.8},
}};

constexpr double kMsp144Tolerance = 0.0005;  // MeV/u
constexpr int kMsp144MaxSteps = 500;

double ChannelSpan() {
  const double span = gMsp144Settings.detX2 - gMsp144Settings.detX1;
  // A negative span, for a detector read backwards, keeps its sign.
  return std::abs(span) < 1e-8 ? 0.01 : span;
}

}  // namespace

double MSP144Coefficient(double B) {
  const auto& t = kMsp144Coefficients;
  const int last = static_cast<int>(t.size()) - 1;
  int k = 0;
  while (k <= last && B > t[k].x) ++k;
  // k is the first table field not below B and needs a neighbour on its left. For B = 1.05 the
  // parabola runs through 1.0, 1.085 and 1.1; for B = 3 the line gives 7.2.
  k = std::max(k, 1);
  const double C = k < last ? InterpolateParabola(t[k - 1].x, t[k - 1].y, t[k].x, t[k].y, t[k + 1].x, t[k + 1].y, B)
                            : InterpolateLinear(t[last - 1].x, t[last - 1].y, t[last].x, t[last].y, B);
  // The line falls below zero beyond about 5.67 T, and MSP144Distance divides by this value under
  // a square root.
  return std::max(C, 0.1);
}

double MSP144EnergyPerNucleon(double B, double X, double Q, double m) {
  const double p = B * X * Q / m;
  return std::max(1e-7, MSP144Coefficient(B) * p * p);
}

double MSP144Distance(double E, double B, double Q, double m) { return m * std::sqrt(E / MSP144Coefficient(B)) / (Q * B); }

double MSP144TopField() {
  // The line beyond 2 T: C = c0 + c1 B, so B^2 C is largest at B = -2 c0 / (3 c1).
  const TablePoint& a = kMsp144Coefficients[kMsp144Coefficients.size() - 2];
  const TablePoint& b = kMsp144Coefficients.back();
  // The present table gives c1 = -2.7 and c0 = 15.3, so the top lies near 3.78 T.
  const double c1 = (b.y - a.y) / (b.x - a.x);
  const double c0 = a.y - c1 * a.x;
  return -2 * c0 / (3 * c1);
}

double MSP144FieldForEnergy(double E, double X, double Q, double m) {
  const double top = MSP144TopField();
  if (E > MSP144EnergyPerNucleon(top, X, Q, m) + kMsp144Tolerance) return kAbsent;
  double B = 1, step = 1;
  int direction = 1;
  for (int i = 0; i < kMsp144MaxSteps; ++i) {
    // The step is halved only when the search turns round: 2 T is tried first and, if that is too
    // strong, 1.5 T. The upper clamp keeps it off the falling branch. If the steps run out, the
    // last field is returned.
    B = std::clamp(B + direction * step, 1e-8, top);
    const double e = MSP144EnergyPerNucleon(B, X, Q, m);
    if (std::abs(E - e) <= kMsp144Tolerance) break;
    if ((e > E && direction > 0) || (e < E && direction < 0)) {
      direction = -direction;
      step /= 2;
    }
  }
  return B;
}

double MSP144ChannelToMetre(double channel) {
  const Msp144Settings& s = gMsp144Settings;
  return s.detA * (channel - s.detX1) / ChannelSpan() + s.detB;
}

double MSP144MetreToChannel(double metres) {
  Msp144Settings& s = gMsp144Settings;
  if (std::abs(s.detA) < 1e-8) s.detA = 0.01;
  // With the default calibration, 2.325 m is the middle of the range and gives channel 550.
  return (metres - s.detB) * ChannelSpan() / s.detA + s.detX1;
}

bool MSP144OutOfRange(double metres) {
  const Msp144Settings& s = gMsp144Settings;
  return metres < s.detB || metres > s.detB + s.detA;
}

double MSP144StoppingPressure(const Celement& ion, double E, const Compound& detector) {
  const double thickness = std::max(detector.GetEffectiveMassThickness(), 1e-10);
  // The range scales against the thickness at 760 torr: an ion that needs half of it stops at the
  // end at 380 torr.
  return 760 * Range(ion, E, detector) / thickness;
}

}  // namespace zefa
