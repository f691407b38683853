/*
 * Chooses the blocks that get a row in the fast optics table and builds the text of their cells.
 * FastTableCell is the entry: it has LookOf sort the block into a look, then passes both to the
 * helper for the column. The look decides which cast and which quantity a helper uses, and a
 * column that does not apply to the block mostly gets a run of middle dots. RepairSingleEllipses
 * stands apart, as it changes the block's shapes instead of reading them.
 */
#include "editors/design_matrices/fast_optics_cells.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/fit_block.h"
#include "beamline/solenoid_block.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

// How a row's block reads in the columns 4 to 10.
enum class Look { kSextupole, kMultipole, kElectricQuad, kDipole, kElectricDipole, kSolenoid, kOther };

// The look also guards the casts made later: a lens look is given only to a drift of positive
// length, and a bend look only to the three dipole kinds. A new kind added here must fit the casts
// in the helpers.
Look LookOf(BLOCK& block) {
  switch (block.GetKind()) {
    case kDriftBlock: {
      auto& drift = static_cast<BLOCK_Drift&>(block);
      if (drift.GetLength(true) <= 0) return Look::kOther;
      if (drift.DriftType() == kElectricQuadrupole) return Look::kElectricQuad;
      if (drift.DriftType() != kMagneticMultipole) return Look::kOther;
      // Only a content of exactly 2 reads as a sextupole. Other contents show the quadrupole field
      // and aperture instead.
      return drift.MultipoleContent() == 2 ? Look::kSextupole : Look::kMultipole;
    }
    case kDipoleBlock:
    case kCompDipBlock: return Look::kDipole;
    case kElecDipBlock: return Look::kElectricDipole;
    case kSolenoidBlock: return Look::kSolenoid;
    default: return Look::kOther;
  }
}

// `count` middle dots separated by blanks.
std::string Dots(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i == 0 ? "\u00b7" : " \u00b7";
  return text;
}

bool IsLens(Look look) { return look == Look::kSextupole || look == Look::kMultipole || look == Look::kElectricQuad; }
bool IsBend(Look look) { return look == Look::kDipole || look == Look::kElectricDipole; }

std::string FieldCell(BLOCK& block, Look look) {
  switch (look) {
    case Look::kSextupole: return Format("%+9.4f", static_cast<BLOCK_Drift&>(block).SextupoleField());
    case Look::kMultipole: return Format("%+9.4f", static_cast<BLOCK_Drift&>(block).QuadrupoleField());
    case Look::kElectricQuad: return Format("%+7.3fkV", static_cast<BLOCK_Drift&>(block).Voltage());
    case Look::kDipole: {
      auto& dipole = static_cast<BLOCK_D&>(block);
      // The radius is the divisor below, so a dipole without a positive one gets dots.
      if (dipole.Radius() <= 0) return Dots(9);
      // Rigidity over radius is a field in tesla and the factor 10 turns it into kilogauss: 1.5 Tm
      // over 3 m gives 5. A bend with a negative angle prints it as -5.0000.
      const double kiloGauss = 10 * dipole.MainField() / dipole.Radius();
      return Format("%+9.4f", dipole.Angle() < 0 ? -kiloGauss : kiloGauss);
    }
    case Look::kElectricDipole: return Format("*%.1fkV", static_cast<BLOCK_ED&>(block).UpdateVoltage());
    case Look::kSolenoid: return Format("%.4f T", static_cast<BLOCK_Sol&>(block).peakField);
    case Look::kOther: break;
  }
  return Dots(9);
}

std::string RigidityCell(BLOCK& block, Look look) {
  auto& optic = static_cast<BLOCK_Optic&>(block);
  switch (look) {
    case Look::kSextupole:
    case Look::kMultipole: return Format("  %.4f", static_cast<BLOCK_Drift&>(block).CorrespondingRigidity());
    case Look::kElectricQuad:
      return Format("Er%.3f", static_cast<BLOCK_Drift&>(block).CorrespondingElectricRigidity() * 1e-6);
    case Look::kDipole: return Format("* %.4f", optic.MainField());
    case Look::kElectricDipole:
    case Look::kSolenoid: return Format("  %.4f", optic.MainField());
    case Look::kOther: break;
  }
  return Dots(9);
}

std::string DriftModeCell(BLOCK& block, Look look) {
  if (block.GetKind() == kDriftBlock) {
    auto& drift = static_cast<BLOCK_Drift&>(block);
    // Tested before the type, so a drift of zero length reads as slits whatever its type is.
    if (drift.GetLength(true) == 0) return "SLITS";
    if (drift.DriftType() == kMagneticMultipole) {
      static constexpr const char* kContent[] = {"m-drift", "QUADrupole", "SEXTupole", "MULTipole"};
      // Only the first four letters are shown, so "QUADrupole" reads "QUAD" and "m-drift" reads
      // "m-dr". The clamp keeps an unexpected content inside the table.
      return std::string(kContent[std::clamp(drift.MultipoleContent(), 0, 3)]).substr(0, 4);
    }
    static constexpr const char* kTypes[] = {"beam-line", "standard", "multipole", "e-quadrupole"};
    return kTypes[std::clamp(drift.DriftType(), 0, 3)];
  }
  if (IsBend(look)) return Format("*  %+.1f", static_cast<BLOCK_D&>(block).Angle());
  return Dots(9);
}

std::string ApertureCell(BLOCK& block, Look look) {
  switch (look) {
    case Look::kSextupole: return Format("  %.4f", static_cast<BLOCK_Drift&>(block).SextupoleAperture());
    case Look::kMultipole:
    case Look::kElectricQuad: return Format("  %.4f", static_cast<BLOCK_Drift&>(block).QuadrupoleAperture());
    case Look::kDipole:
    case Look::kElectricDipole: return Format("* %.4f", static_cast<BLOCK_D&>(block).Radius());
    case Look::kSolenoid: return Format("Eff %.3f", static_cast<BLOCK_Sol&>(block).effectiveRadius);
    case Look::kOther: break;
  }
  return Dots(8);
}

std::string LengthCell(BLOCK& block, Look look) {
  if (block.GetKind() == kDriftBlock) {
    auto& drift = static_cast<BLOCK_Drift&>(block);
    // This comes before the look because it holds for a drift of any look, even one that would
    // otherwise get dots. A negative length is kept and flagged with "N" and exclamation marks.
    if (drift.AdjustmentCount() >= 1) {
      const double length = drift.EffectiveLength();
      return length < 0 ? Format("N  %.4f !!!!", length) : Format("c_%.4f", length);
    }
  }
  if (IsLens(look)) return Format("  %.4f", static_cast<BLOCK_Drift&>(block).EffectiveLength());
  if (IsBend(look)) return Format("* %.4f", static_cast<BLOCK_D&>(block).GeometricLength());
  if (look == Look::kSolenoid) return Format("Coil %.3f", static_cast<BLOCK_Sol&>(block).coilLength);
  return Dots(9);
}

std::string OrderCell(BLOCK& block, Look look) {
  auto& optic = static_cast<BLOCK_Optic&>(block);
  std::string text = Dots(8);
  // The conditional binds more loosely than the ||, so either the drift's own flag or
  // HasSecondOrder is enough for "yes".
  if (IsLens(look))
    text = static_cast<BLOCK_Drift&>(block).SecondOrderFlag() != 0 || optic.HasSecondOrder() ? "yes" : "no";
  else if (IsBend(look) || look == Look::kSolenoid)
    text = optic.HasSecondOrder() ? "yes" : "--";
  // Added to whatever stands in the cell, the dots included: a lens with second order and
  // calculation order 3 reads "yes (3)".
  if (optic.CalculationOrder() >= 3) text += Format(" (%d)", optic.CalculationOrder());
  return text;
}

std::string ChargeCell(BLOCK& block, Look look) {
  auto& optic = static_cast<BLOCK_Optic&>(block);
  std::string text;
  // Field elements are tested first and show their charge change after a star. Blocks that are
  // neither these nor lenses return early and so never get the " R".
  if (block.IsFieldElement())
    text = Format("* %d", optic.ChargeChange());
  else if (IsLens(look))
    text = Format("%d", optic.CalculateAuto());
  else
    return Dots(6);
  return optic.MayComputeMatrices() ? text + " R" : text;
}

// Three pairs of letters stand for angular acceptance, aperture and slits, X before Y. With both
// acceptances, only the X aperture and no slits in use the cell reads "HV   H-   --".
std::string CutsCell(BLOCK& block) {
  auto letter = [](bool used, char plane) { return used ? plane : '-'; };
  return Format("%c%c   %c%c   %c%c", letter(block.X().acceptanceInUse, 'H'), letter(block.Y().acceptanceInUse, 'V'),
                letter(block.X().slits.IsBoundsEnabled(), 'H'), letter(block.Y().slits.IsBoundsEnabled(), 'V'),
                letter(block.X().slits.IsEnabled(), 'H'), letter(block.Y().slits.IsEnabled(), 'V'));
}

// The order of the tests sets the priority: a matrix file hides any fit, and fit steps hide the
// constraint text of a fit block.
std::string MapOrFitCell(BLOCK& block) {
  auto& optic = static_cast<BLOCK_Optic&>(block);
  if (!optic.MatrixFileName().empty()) return "cosy";
  if (optic.StepCount(2) != 0)
    return std::string("fit - ") + (optic.StepCount(0) != 0 ? "Q" : "") + (optic.StepCount(1) != 0 ? "S" : "");
  if (block.IsFit()) return static_cast<BLOCK_Fit&>(block).ConstraintText();
  return "-";
}

// The letter follows GetSEMethod only for dipole, Wien, electric dipole and drift blocks. For the
// other kinds it is fixed, except that a fit block shows whether it is active.
std::string ModeCell(BLOCK& block) {
  const bool element = static_cast<BLOCK_Optic&>(block).GetSEMethod() == kElementMethod;
  switch (block.GetKind()) {
    case kFitBlock: return static_cast<BLOCK_Fit&>(block).active != 0 ? "e" : "no";
    case kDipoleBlock:
    case kWienBlock:
    case kElecDipBlock: return element ? "E" : "S";
    case kDriftBlock: return element ? "e" : "s";
    case kRotateBlock:
    case kCompDipBlock:
    case kSolenoidBlock: return "e";
    case kShiftBlock:
    case kGasFSBlock:
    case kRFseparBlock:
    case kRFbuncherBlock:
    case kDelayBlock: return "s";
    default: return "m";
  }
}

void RepairShape(bool usedX, bool usedY, int shape, auto&& setShape) {
  // An ellipse needs both planes, so it is replaced when exactly one is in use. With both or
  // neither in use the setter is not called.
  if (shape == kShapeEllipse && usedX != usedY) setShape(kShapeSlits);
}

}  // namespace

std::vector<BLOCK*> FastTableBlocks() {
  std::vector<BLOCK*> blocks;
  // The walk goes upstream from the default selected block, so blocks are gathered last first and
  // reversed at the end. The start is tested like the others and gets a row only if it is optical
  // and enabled. A null start gives an empty list.
  BLOCK* b = DefaultSelectedBlock();
  while (b != nullptr) {
    if (b->IsOptical() && b->IsEnabled()) blocks.push_back(b);
    BLOCK* upstream = b->PrevEnabled();
    b = upstream != nullptr ? upstream->FirstOpticalUpstream() : nullptr;
  }
  std::reverse(blocks.begin(), blocks.end());
  return blocks;
}

std::string FastTableCell(BLOCK& block, int column) {
  const Look look = LookOf(block);
  switch (column) {
    case 1: return block.GetLabel();
    case 2: return Format("%.3f", block.LengthUpstream());
    case 3: return block.IsOptical() ? Format("%.4f", block.GetLength()) : " ";
    case 4: return FieldCell(block, look);
    case 5: return RigidityCell(block, look);
    case 6: return DriftModeCell(block, look);
    case 7: return ApertureCell(block, look);
    case 8: return LengthCell(block, look);
    case 9: return OrderCell(block, look);
    case 10: return ChargeCell(block, look);
    case 11: return CutsCell(block);
    case 12: return MapOrFitCell(block);
    case 13: return ModeCell(block);
    // Column 0 ends up here too, as the dialog fills it itself.
    default: return "";
  }
}

// Works from the usage flags, so switching off one plane of an ellipse makes it a rectangle.
// Switching that plane on again does not bring the ellipse back.
void RepairSingleEllipses(BLOCK& block) {
  auto& optic = static_cast<BLOCK_Optic&>(block);
  BlockAperture& aperture = block.Aperture();
  RepairShape(block.X().acceptanceInUse, block.Y().acceptanceInUse, optic.AngularAcceptanceShape(),
              [&](int shape) { optic.SetAngularAcceptanceShape(shape); });
  RepairShape(block.X().slits.IsBoundsEnabled(), block.Y().slits.IsBoundsEnabled(), aperture.ApertureShape(),
              [&](int shape) { aperture.SetApertureShape(shape); });
  RepairShape(block.X().slits.IsEnabled(), block.Y().slits.IsEnabled(), aperture.SlitShape(),
              [&](int shape) { aperture.SetSlitShape(shape); });
}

}  // namespace zefa::ui
