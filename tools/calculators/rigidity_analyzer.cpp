/*
 * Traces nine rays, three momenta by three start positions, through a magnetic or electric dipole
 * and an optional drift, and finds how far each ends from the reference ray. The beam enters at
 * the top of a circle about the origin, moving along +x, and bends clockwise to a straight exit
 * face. AnalyzeRigidities first sets up the face and three reference lines, then intersects each
 * ray's circle with the face and, with a drift, its tangent with the drift's end line. From these
 * shifts SetDispersions derives the dispersions. BuildRigidityAnalyzerPlot takes the finished
 * analysis with the same input and turns it into curves, limits and notes.
 */
#include "tools/calculators/rigidity_analyzer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/angle_reduction.h"
#include "foundation/kinematics.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

constexpr double kAnalyzerDegree = 0.017453292519943295;
constexpr double kAnalyzerTiny = 1e-10;

double Squared(double v) { return v * v; }

// Away from the angles at which the exit face or the drift direction degenerates.
double AnalyzedAngle(double theta) {
  // 450 becomes 90 and then 89.99 through the table below; 720 becomes 0, is set to 360 and ends
  // as 359.99.
  if (theta > 360) {
    theta = DegreesInTurn(theta);
    if (theta == 0) theta = 360;  // into (0, 360]
  }
  constexpr std::pair<double, double> kAvoided[] = {{360, 359.99}, {270, 269.99}, {180, 179.99}, {90, 89.99}, {0, 0.01}};
  for (const auto& [angle, used] : kAvoided)
    if (std::fabs(theta - angle) < 0.01) return used;
  return theta;
}

// Sum and count of the valid shifts of momentum row k.
std::pair<double, int> RowShifts(const RigidityAnalysis& r, int k) {
  // Rays are stored by momentum row k and position column j at 3 * k + j, so row 0 is the low
  // momentum and row 2 the high one.
  double sum = 0;
  int count = 0;
  for (int j = 0; j < 3; ++j) {
    const AnalyzerRay& ray = r.rays[3 * k + j];
    if (!ray.valid) continue;
    sum += ray.shift;
    ++count;
  }
  return {sum, count};
}

void SetDispersions(const RigidityAnalyzerInput& in, const BeamRigidities& beam, RigidityAnalysis& r) {
  const AnalyzerRay& centre = r.rays[4];
  const double sc = centre.valid ? centre.shift : 0;
  // Distance of the beam from the dipole setting in percent: 2.02 Tm against 2.00 is 1. The floors
  // here and below keep the divisors above 0.
  const double dB = std::fabs(beam.brho / std::max(in.dipole.brho, 0.00001) - 1) * 100;
  const double dE = std::fabs(beam.erho / std::max(in.dipole.erho, 0.00001) - 1) * 100;
  // When the central ray itself is shifted outwards, its shift per percent of mismatch is the
  // dispersion: 15 mm at 1 percent gives 15. Otherwise the momentum rows below are compared.
  if (sc > kAnalyzerTiny) {
    r.hasDispersion = true;
    r.brhoDispersion = sc / std::max(dB, 0.00001);
    r.erhoDispersion = sc / std::max(dE, 0.00001);
    return;
  }
  // Rays without a valid end are left out: the rows' mean shifts.
  const auto [plus, plusCount] = RowShifts(r, 2);
  const auto [minus, minusCount] = RowShifts(r, 0);
  if (plusCount == 0 || minusCount == 0) return;
  // Half the distance between the rows, the shift for one momentum spread: means of 12 and -10 mm
  // give 11, and with a spread of 0.5 percent a dispersion of 22 mm per percent.
  const double d = (plus / plusCount - minus / minusCount) * 0.5;
  if (d <= kAnalyzerTiny) return;
  const double dEr = (beam.erhoPlus + beam.erhoMinus) * 0.5;
  r.hasDispersion = true;
  r.brhoDispersion = d / std::max(in.momentumSpread, 0.00001);
  r.erhoDispersion = d / std::max(dEr, 0.00001);
}

}  // namespace

// Every input is reduced to Brho first and the four settings are derived from that, so they agree
// with each other: a field of 0.8 at radius 2.5 gives a Brho of 2. The radius is a divisor and
// must not be 0.
DipoleSettings DipoleSettingsFrom(int input, double value, double radius, double mass, double charge) {
  double brho = value;
  if (input == kDipoleField) brho = value * radius;
  if (input == kDipoleErho) brho = BrhoFromErho(value, mass, charge);
  // The electric field is in thousands of volts per metre, hence the factor here and its inverse
  // below.
  if (input == kDipoleElectricField) brho = BrhoFromErho(value * 1000 * radius, mass, charge);
  DipoleSettings s;
  s.brho = brho;
  s.field = brho / radius;
  s.erho = ErhoFromBrho(brho, mass, charge);
  s.electricField = s.erho / radius * 0.001;
  return s;
}

BeamRigidities BeamRigiditiesOf(double energy, double mass, double charge, double momentumSpread) {
  BeamRigidities b;
  b.brho = BrhoFromEnergy(energy, mass, charge);
  b.erho = ErhoFromEnergy(energy, mass, charge);
  // Divides the two differences below, so it must stay above 0.
  if (b.erho <= 0) b.erho = 0.00001;
  const double d = momentumSpread * 0.01;
  const double plus = ErhoFromBrho(b.brho * (1 + d), mass, charge);
  // The floor matters for a spread of 100 percent or more, where Brho would reach 0 or less.
  const double minus = ErhoFromBrho(std::max(b.brho * (1 - d), 0.00001), mass, charge);
  b.erhoPlus = (plus - b.erho) / b.erho * 100;
  // The sign is turned so that both spreads come out as positive percentages: 197 against 200
  // gives 1.5.
  b.erhoMinus = -(minus - b.erho) / b.erho * 100;
  return b;
}

void IntersectCircleWithLine(AnalyzerRay& ray, double a, double b, double theta) {
  ray.valid = false;
  ray.bend = theta;
  if (ray.radius <= 0) return;
  // Putting the line y = a * x + b into the circle's equation gives f * x^2 + g * x + c = 0; f is
  // at least 1, so it can be divided by.
  const double f = 1 + a * a;
  const double g = 2 * (a * (b - ray.yc) - ray.xc);
  const double c = ray.xc * ray.xc + Squared(b - ray.yc) - ray.radius * ray.radius;
  const double disc = g * g - 4 * f * c;
  // The circle does not reach the exit line: the ray stays invalid and its bend is the nominal
  // angle.
  if (disc < 0) return;
  const double root = std::sqrt(disc);
  // Of the two crossings, the one with the larger x is the exit for bends up to 180 degrees, the
  // other one beyond that.
  ray.xe = theta > 180 ? (-g - root) / (2 * f) : (-g + root) / (2 * f);
  ray.ye = b + a * ray.xe;
  if (ray.xe != ray.xc) {
    // The bend is counted clockwise from the top of the circle: an exit up and to the right of the
    // centre at 45 degrees gives 45, one level with it on the right gives 90.
    ray.bend = 90 - std::atan((ray.ye - ray.yc) / (ray.xe - ray.xc)) / kAnalyzerDegree;
    if (theta > 180) ray.bend += 180;
  } else {
    ray.bend = ray.ye > ray.yc ? 180 : 0;
  }
  ray.valid = true;
}

void IntersectDriftEnd(AnalyzerRay& ray, double a, double b) {
  // A ray almost parallel to the end line has no usable crossing, so a ray that left the dipole
  // validly can still become invalid here.
  ray.valid = std::fabs(a - ray.slope) > 1e-6;
  if (!ray.valid) return;
  ray.xd = -(b - (ray.ye - ray.slope * ray.xe)) / (a - ray.slope);
  ray.yd = b + a * ray.xd;
}

RigidityAnalysis AnalyzeRigidities(const RigidityAnalyzerInput& in) {
  RigidityAnalysis r;
  const double theta = AnalyzedAngle(in.angle);
  r.angle = theta;
  const double R = in.radius;
  // Polar angle of the exit face: a bend of 60 degrees puts it at 30 degrees above the x axis.
  const double phi = (90 - theta) * kAnalyzerDegree;
  double x0 = R * std::cos(phi);
  const double y0 = R * std::sin(phi);
  if (std::fabs(x0) < kAnalyzerTiny) x0 = kAnalyzerTiny;
  double a = y0 / x0;
  // The inverse of a is needed for the exit slope, so it must not be 0.
  if (std::fabs(a) < kAnalyzerTiny) a = kAnalyzerTiny;
  const double b = y0 - a * x0;

  const double h = 90 - theta;
  // The drift is perpendicular to the exit radius, which fixes the size of its slope; s1 gives the
  // slope's sign and s2 the direction along x. At 60 degrees the slope is -1.73 with x growing, at
  // 120 degrees +1.73 with x falling.
  const double s1 = (h > 0 && h < 90) || (h > -180 && h < -90) ? -1 : 1;
  const double s2 = h > -180 && h < 0 ? -1 : 1;
  const double exitSlope = s1 * std::fabs(1 / a);
  // From length^2 = dx^2 * (1 + slope^2): a drift of 2 m at slope -1.73 advances 1 m in x.
  const double dx = s2 * std::sqrt(Squared(in.driftLength) / (Squared(exitSlope) + 1));
  for (int i = 0; i < 3; ++i) {
    AnalyzerRay& ref = r.reference[i];
    ref.radius = R + (i - 1) * in.plotRadius;
    ref.start = ref.radius;
    IntersectCircleWithLine(ref, a, b, theta);
    ref.slope = exitSlope;
    ref.xd = ref.xe + dx;
    ref.yd = ref.ye + (ref.xd - ref.xe) * exitSlope;
  }
  // The drift ends on a line parallel to the exit face, through the end of the outer reference
  // line.
  const double driftB = r.reference[2].yd - a * r.reference[2].xd;

  const BeamRigidities beam = BeamRigiditiesOf(in.energy, in.mass, in.charge, in.momentumSpread);
  const double p = MomentumFromBrho(beam.brho, in.charge);
  const double momenta[3] = {(1 - in.momentumSpread * 0.01) * p, p, (1 + in.momentumSpread * 0.01) * p};
  // Both fields serve as divisors below. The angle and the reference lines are already set at this
  // point, but computed is not.
  if (in.dipole.field <= 0 || in.dipole.electricField <= 0) return r;

  const AnalyzerRay& ref = r.reference[1];
  const double refX = in.useDrift ? ref.xd : ref.xe;
  const double refY = in.useDrift ? ref.yd : ref.ye;
  for (int k = 0; k < 3; ++k) {
    // Radius of the ray's circle: 2 Tm in a field of 0.8 T gives 2.5 m.
    const double rho = in.magnetic ? BrhoFromMomentum(momenta[k], in.charge) / in.dipole.field
                                   : ErhoFromMomentum(momenta[k], in.mass, in.charge) / in.dipole.electricField * 0.001;
    for (int j = 0; j < 3; ++j) {
      AnalyzerRay& ray = r.rays[3 * k + j];
      ray.start = R + (j - 1) * in.positionSpread / 1000;
      ray.radius = rho;
      ray.xc = 0;
      // The centre lies straight below the entry point, so every ray enters parallel to the x axis
      // whatever its radius.
      ray.yc = ray.start - rho;
      IntersectCircleWithLine(ray, a, b, theta);
      if (in.useDrift && ray.valid) {
        double dy = ray.yc - ray.ye;
        if (std::fabs(dy) < kAnalyzerTiny) dy = kAnalyzerTiny;
        // The ray leaves along the tangent, which falls with x when the exit is up right or down
        // left of the centre and rises otherwise.
        const double w = (ray.xe > ray.xc) == (ray.ye > ray.yc) ? -1 : 1;
        ray.slope = w * std::fabs((ray.xc - ray.xe) / dy);
        IntersectDriftEnd(ray, a, driftB);
      }
      if (!ray.valid) continue;
      const double x = in.useDrift ? ray.xd : ray.xe;
      const double y = in.useDrift ? ray.yd : ray.ye;
      ray.shift = 1000 * std::hypot(x - refX, y - refY);
      // Negative when the ray ends nearer to the dipole's centre than the reference: 2.49 m
      // against 2.50 m along the face is -10 mm.
      if (x * x + y * y < refX * refX + refY * refY) ray.shift = -ray.shift;
    }
  }
  r.computed = true;
  SetDispersions(in, beam, r);
  return r;
}

namespace {

struct CurvePoints {
  std::vector<double> x, y;
  void Add(double px, double py) {
    x.push_back(px);
    y.push_back(py);
  }
  // count points from polar angle `from` (degrees) in steps of `step` on a circle.
  void Arc(double xc, double yc, double radius, double from, double step, int count) {
    for (int i = 0; i < count; ++i) {
      // A positive step runs clockwise, the way the beam bends.
      const double angle = (from - i * step) * kAnalyzerDegree;
      Add(xc + radius * std::cos(angle), yc + radius * std::sin(angle));
    }
  }
  void Line(double x1, double y1, double x2, double y2, int count) {
    for (int i = 0; i < count; ++i) {
      // Both ends are included, so count has to be at least 2.
      const double t = static_cast<double>(i) / (count - 1);
      Add(x1 + t * (x2 - x1), y1 + t * (y2 - y1));
    }
  }
  distribution2 Curve() const {
    distribution2 curve(0, 1, static_cast<int>(x.size()) - 1);
    for (size_t i = 0; i < x.size(); ++i) curve.PutPoint(static_cast<int>(i), x[i], y[i]);
    curve.UpdateRange();
    return curve;
  }
};

constexpr int kAnalyzerArcPoints = 200;
constexpr const char* kAnalyzerRayNames[kAnalyzerRayCount] = {
    " -dP/P & -dX", " -dP/P &    0 ", " -dP/P & +dX", "     0   & -dX", "     0   &    0",
    "     0   & +dX", " +dP/P & -dX", " +dP/P &    0 ", " +dP/P & +dX"};

CurvePoints DipoleOutline(const RigidityAnalyzerInput& in, const RigidityAnalysis& r) {
  const double theta = r.angle, R = in.radius, dR = in.plotRadius;
  CurvePoints c;
  c.Arc(0, 0, R + dR, 90, theta / (kAnalyzerArcPoints - 1), kAnalyzerArcPoints);
  const double face = (90 - theta) * kAnalyzerDegree;
  for (int i = 0; i < kAnalyzerArcPoints; ++i) {
    // Goes across the full gap, from R + dR down to R - 0.99 * dR; the inner arc then starts at R
    // - dR.
    const double radius = R + dR - i * dR / 100;
    c.Add(radius * std::cos(face), radius * std::sin(face));
  }
  const AnalyzerRay& inner = r.reference[0];
  const AnalyzerRay& outer = r.reference[2];
  if (in.useDrift) {
    c.Line(inner.xe, inner.ye, inner.xd, inner.yd, kAnalyzerArcPoints);
    c.Line(inner.xd, inner.yd, outer.xd, outer.yd, kAnalyzerArcPoints);
    c.Line(outer.xd, outer.yd, outer.xe, outer.ye, kAnalyzerArcPoints);
    // Back at the inner exit corner, from where the inner arc runs to the entrance and the last
    // point closes the outline.
    c.Add(inner.xe, inner.ye);
  }
  c.Arc(0, 0, R - dR, 90 - theta, -theta / (kAnalyzerArcPoints - 1), kAnalyzerArcPoints);
  c.Add(0, R + dR);
  return c;
}

CurvePoints RayPath(const RigidityAnalyzerInput& in, const AnalyzerRay& ray) {
  CurvePoints c;
  const int count = kAnalyzerArcPoints + 1 + (in.useDrift ? kAnalyzerArcPoints : 0);
  if (!ray.valid) {
    // An invalid ray gets as many points as a valid one, 201 or 401 with a drift, all at the
    // origin.
    for (int i = 0; i < count; ++i) c.Add(0, 0);
    return c;
  }
  c.Arc(ray.xc, ray.yc, ray.radius, 90, ray.bend / kAnalyzerArcPoints, kAnalyzerArcPoints + 1);
  if (in.useDrift) c.Line(ray.xe, ray.ye, ray.xd, ray.yd, kAnalyzerArcPoints);
  return c;
}

}  // namespace

RigidityAnalyzerPlot BuildRigidityAnalyzerPlot(const RigidityAnalyzerInput& in, const RigidityAnalysis& r) {
  RigidityAnalyzerPlot plot;
  std::vector<CurvePoints> paths;
  paths.push_back(DipoleOutline(in, r));
  CurvePoints central;
  // The line starts 2 degrees ahead of the entrance and, without a drift, ends 2 degrees past the
  // exit: for 60 degrees it runs from 92 to 28. With a drift it stops at the exit, where the
  // straight part takes over.
  const double sweep = r.angle + 2 + (in.useDrift ? 0 : 2);
  central.Arc(0, 0, in.radius, 92, sweep * 0.005, kAnalyzerArcPoints + 1);
  const AnalyzerRay& ref = r.reference[1];
  if (in.useDrift) central.Line(ref.xe, ref.ye, ref.xd, ref.yd, kAnalyzerArcPoints);
  paths.push_back(central);
  for (const AnalyzerRay& ray : r.rays) paths.push_back(RayPath(in, ray));

  plot.names = {in.useDrift ? "Dipole/Drift" : "Dipole", "Central Line"};
  plot.names.insert(plot.names.end(), std::begin(kAnalyzerRayNames), std::end(kAnalyzerRayNames));
  double xLow = 1e50, xHigh = -1e50, yLow = 1e50, yHigh = -1e50;
  for (size_t i = 0; i < paths.size(); ++i) {
    plot.curves.push_back(paths[i].Curve());
    // The first two paths are the outline and the central line. The curve of an invalid ray is
    // kept, so that curves and names stay in step, but its points at the origin must not stretch
    // the limits.
    if (i >= 2 && !r.rays[i - 2].valid) continue;
    for (size_t p = 0; p < paths[i].x.size(); ++p) {
      xLow = std::min(xLow, paths[i].x[p]);
      xHigh = std::max(xHigh, paths[i].x[p]);
      yLow = std::min(yLow, paths[i].y[p]);
      yHigh = std::max(yHigh, paths[i].y[p]);
    }
  }
  plot.xLow = xLow - 0.1;
  plot.xHigh = xHigh + 0.1;
  plot.yLow = yLow - 0.1;
  plot.yHigh = yHigh + 0.1;

  const BeamRigidities beam = BeamRigiditiesOf(in.energy, in.mass, in.charge, in.momentumSpread);
  plot.notes[0] = in.magnetic
                      ? Format("Beam Brho = %.4f Tm       Dipole Brho = %.4f Tm", beam.brho, in.dipole.brho)
                      : Format("Beam Erho = %.3f MJ/C     Dipole Erho = %.3f MJ/C", beam.erho * 1e-6,
                               in.dipole.erho * 1e-6);
  // Shows the angle as entered, which may differ from the analysed one: 90 is drawn as 89.99.
  plot.notes[1] = Format("Dipole =>  Radius = %.2f m      dR = %.3f m      Angle = %.2f deg", in.radius,
                         in.plotRadius, in.angle);
  if (in.useDrift) plot.notes[1] += Format("  ***   Drift =>   Length = %.2f m", in.driftLength);
  plot.notes[2] = Format("Beam =>  dX = +/- %.2f mm     dP = +/- %.3f %%", in.positionSpread, in.momentumSpread);
  return plot;
}

}  // namespace zefa
