/*
 * Turns a set-up, a scan and computed curves into the texts and velocity curves of the plot
 * windows. The note functions fill three fixed lines and leave a line empty when it has nothing to
 * tell. The velocities are derived point by point from the ray trace angles and the tracked beta,
 * so ComputeTwinsolTransport must have filled the curves first.
 */
#include "tools/setup/twinsol_plot_texts.h"

#include <cmath>

#include "beamline/twin_solenoid.h"
#include "foundation/kinematics.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "tools/setup/twinsol_scan.h"
#include "tools/setup/twinsol_transport.h"

namespace zefa {

namespace {

// The first four coordinates "%.2f", trimmed and joined by ",".
std::string FirstFourCoordinates(const BEAM& beam) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    std::string value = Format("%.2f", beam[i]);
    TrimNumberText(value);
    text += (i ? "," : "") + value;
  }
  return text;
}

std::string CoilNote(const char* name, const o_solenoid& coil) {
  return Format("%s: L1=%.1fm L2=%.1fm Coil=%.1fm B0=%.3fT Efield=%s", name, coil.firstHalf, coil.secondHalf,
                coil.coilLength, coil.peakField, coil.electrode.on ? "Yes" : "No");
}

// An empty part adds no separator, so the absorber's note can stand alone when the third coil is
// off.
std::string JoinNotes(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  return second.empty() ? first : first + ";    " + second;
}

}  // namespace

TwinsolNotes TwinsolSetupNotes(G_twinsol& model) {
  const Cproj& ion = model.ion;
  TwinsolNotes notes;
  notes[0] = Format("%s   (E=%.2f MeV/u or Ptrans=%.3f GeV/c)    Emittance:", ion.Celement::GetText(1).c_str(),
                    ion.GetEnergy(), NucleusMomentumPerCharge(ion, ion.GetEnergy(), 0)) +
             FirstFourCoordinates(model.beam) + "    Init.Ray:" + FirstFourCoordinates(model.rayStart);
  // The first coil is described whether or not it is enabled; the other two appear only when they
  // are.
  notes[1] = CoilNote("1st SOL", model.coils[0]);
  if (model.coils[1].enabled) notes[1] = JoinNotes(notes[1], CoilNote("2nd SOL", model.coils[1]));
  if (model.coils[2].enabled) notes[2] = CoilNote("Defoc.Solenoid", model.coils[2]);
  if (model.absorberOn)
    notes[2] = JoinNotes(notes[2], Format("Absorber: %s L=%.1fm ZmQ=%d", model.absorber.GetText(2).c_str(),
                                          model.absorberPosition, model.chargeDifference));
  return notes;
}

TwinsolNotes TwinsolScanNotes(const TwinsolScan& scan, const std::string& parameterText,
                              const std::string& placeText, double z, bool placeInCoil) {
  TwinsolNotes notes;
  notes[0] = std::string(TwinsolQuantityGroupName(scan.quantity.group)) + "     from      \"" + parameterText + "\"";
  notes[1] = placeText + Format(" ;      Z = %.3f m", z);
  // The warning needs both conditions: a parameter that shifts the coil's inner places, and a
  // selected place that is one of them. The shown z is a single number, while such a place moves
  // during the scan.
  if (scan.parameter.MovesPlaces() && placeInCoil)
    notes[2] = "Attention!!!    x1L, x1R, xC, x2L, x2R  on these plots are not equal to shown Z!";
  return notes;
}

std::array<std::unique_ptr<distribution>, kTwinsolVelocityCount> TwinsolVelocities(TwinsolCurves& curves) {
  const distribution& beta = curves.Tracked(kTrackedBeta);
  std::array<std::unique_ptr<distribution>, kTwinsolVelocityCount> velocities;
  // The four curves copy beta's grid, so index i means the same z in source and result. GetN()
  // counts intervals, hence the loop over N + 1 points.
  for (auto& curve : velocities) curve = std::make_unique<distribution>(beta.GetXmin(), beta.GetXmax(), beta.GetN());
  for (int i = 0; i <= beta.GetN(); ++i) {
    // The angles are in mrad, and their tangents are the slopes dx/dz and dy/dz. Dividing beta by
    // the root gives the part along z, so the squares of the three components add up to beta
    // squared. With tx = 0.1, ty = 0 and beta = 0.2, betaZ is 0.199 and betaX 0.0199.
    const double tx = std::tan(curves.Family(kRayTraceFamily, kA).GetValue(i) * 0.001);
    const double ty = std::tan(curves.Family(kRayTraceFamily, kB).GetValue(i) * 0.001);
    const double betaZ = beta.GetValue(i) / std::sqrt(tx * tx + ty * ty + 1);
    velocities[0]->PutValue(i, betaZ * tx);
    velocities[1]->PutValue(i, betaZ * ty);
    velocities[2]->PutValue(i, betaZ);
    velocities[3]->PutValue(i, beta.GetValue(i));
  }
  return velocities;
}

}  // namespace zefa
