/*
 * Turns a block's settings into the short strings its panel shows, chosen by the block's kind.
 * MakeBlockPanelTexts gives a title, a value and a unit, MakeBlockPanelRows two or three labelled
 * rows, and each returns an empty result for the kinds it does not handle. The casts rest on the
 * kind alone, so a kind number must belong to the class its case names. Building a drift's texts
 * also changes the block: the settled show mode is stored back in it.
 */
#include "views/block_panel_texts.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "beamline/axis_blocks.h"
#include "beamline/compensating_dipole_block.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/fit_block.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "beamline/solenoid_block.h"
#include "beamline/wien_filter_block.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

// These are the numbers a drift keeps as its show mode, and SettledShowMode also relies on their
// order, so they cannot be renumbered freely.
enum ShowMode : int { kShowLength = 0, kShowRigidity = 1, kShowField = 2, kShowCurrent = 3 };

BlockPanelTexts Lines(std::string first, std::string value, std::string unit) {
  return {std::move(first), std::move(value), std::move(unit)};
}

BlockPanelTexts MatterTexts(BLOCK_Compound& block) {
  Compound& material = block.Material();
  // Zero thickness means there is no matter to describe, so all three texts stay empty.
  if (material.GetEffectiveThicknessInCurrentUnit() == 0) return {};
  // Only a target with at most one used component goes by its fusion component's name; all other
  // cases show the material's own text.
  std::string name = block.GetKind() == kTargetBlock && material.UsedComponentCount() <= 1
                         ? material.GetFusionComponentName()
                         : material.GetText(0);
  return Lines(std::move(name), ui::TidyNumber("%6g", material.GetEffectiveThicknessInCurrentUnit()),
               material.UnitName(0, -1));
}

// Settles the show mode: mode 3 needs a quadrupole with a calibration file,
// mode 2 a multipole or quadrupole type, a slit (length 0) shows no field.
int SettledShowMode(const BLOCK_Drift& drift, int content) {
  int mode = drift.GetShowLength();
  if (drift.GetLength(true) != 0) {
    // The two tests must keep this order, since a mode lowered here from 3 to 2 may be lowered
    // again below: mode 3 on a standard drift ends as 0.
    if (mode == kShowCurrent && !((content == 1 || content == 3) && !drift.GetCalibrationFile().empty()))
      mode = kShowField;
    if (mode == kShowField && (drift.DriftType() == kBeamlineDrift || drift.DriftType() == kStandardDrift))
      mode = kShowLength;
  } else if (mode > kShowRigidity) {
    // Modes 0 and 1 are kept for a slit, so it can still show its rigidity.
    mode = kShowLength;
  }
  return mode;
}

BlockPanelTexts DriftTexts(BLOCK_Drift& drift) {
  const double length = drift.GetLength(true);
  const int content = drift.MultipoleContent();
  // Stored before the switch reads it back, so the block and its panel agree on the mode; this is
  // why the drift is not const.
  drift.SetShowLength(SettledShowMode(drift, content));
  const std::string first = length != 0 ? DriftTitle(drift.DriftType(), content) : "slits";
  switch (drift.GetShowLength()) {
    case kShowLength:
      if (length == 0) return Lines(first, "", "");
      // Lengths from 1 m up are shown in metres and shorter ones in centimetres, so 0.25 appears
      // as 25.
      if (length >= 1) return Lines(first, ui::TidyNumber("%.2f", length), "m");
      return Lines(first, ui::TidyNumber("%.2f", length * 100), " cm");
    case kShowRigidity:
      return Lines(first, ui::TidyNumber("%.4f", drift.MainField()), "Tm");
    default:
      // Modes 2 and 3 both arrive here. The drift type is tested before the content, so an
      // electric quadrupole shows its voltage whatever its content.
      if (drift.DriftType() == kElectricQuadrupole) return Lines(first, ui::TidyNumber("%.4f", drift.Voltage()), "kV");
      if (content == 2) return Lines(first, ui::TidyNumber("%.4f", drift.SextupoleField()), "kG6");
      return Lines(first, ui::TidyNumber("%.4f", drift.QuadrupoleField()), "kG");
  }
}

BlockPanelTexts ShiftTexts(BLOCK_Shift& shift) {
  const BEAM& offset = shift.Offset();
  const std::array<double, 4> values = {offset[0], offset[1], offset[2], offset[3]};
  static constexpr char kLetters[] = "XTYP";
  BlockPanelTexts lines;
  std::array<std::string*, 3> lineSlots = {&lines.first, &lines.value, &lines.unit};
  int found = 0;
  // Nonzero offsets fill the three slots in order and zeros leave no gap; a fourth nonzero one
  // finds no slot. Offsets 0, 1.5, -2, 0 give "d T = +1.5 mrad" and "d Y = -2.0 mm".
  for (int i = 0; i < 4 && found < 3; ++i) {
    if (values[i] == 0) continue;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "d %c = %+.1f %s", kLetters[i], values[i], i % 2 == 0 ? "mm" : "mrad");
    *lineSlots[found++] = buffer;
  }
  if (found == 0) lines.first = "   no shifts";
  return lines;
}

BlockPanelTexts FitTexts(const BLOCK_Fit& fit) {
  char value[32];
  // The lowest constraint numbers count through a matrix of six columns row by row, and the text
  // shows row and column from 1: number 8 gives "R 23".
  if (fit.constraint < kFirstBeamSizeConstraint)
    std::snprintf(value, sizeof value, "R %d%d", fit.constraint / 6 + 1, fit.constraint % 6 + 1);
  else if (fit.constraint < kFirstSecondOrderConstraint)
    std::snprintf(value, sizeof value, "s %c", "XTYPLDR"[fit.constraint - kFirstBeamSizeConstraint]);
  else
    std::snprintf(value, sizeof value, "T%d", fit.secondOrderCode);
  char unit[48];
  // An operand outside 0 to 2 is shown as "=", which also keeps the index inside the string;
  // operand 2 with value 5 gives " < 5".
  std::snprintf(unit, sizeof unit, " %c %g", "=><"[fit.operand < 0 || fit.operand > 2 ? 0 : fit.operand], fit.value);
  return Lines("constraint", value, unit);
}

}  // namespace

std::string DriftTitle(int driftType, int multipoleContent) {
  static constexpr std::array<const char*, 4> kTypes = {"beam-line", "standard", "multipole", "e-quadrupole"};
  static constexpr std::array<const char*, 4> kContents = {"m-drift", "QUADrupole", "SEXTupole", "MULTipole"};
  // A known content takes precedence over the drift type and is cut to four letters, "QUADrupole"
  // to "QUAD". Exactly four characters are copied without looking for the end, so each name needs
  // at least four.
  if (multipoleContent >= 0 && multipoleContent < 4) return std::string(kContents[multipoleContent], 4);
  return driftType >= 0 && driftType < 4 ? kTypes[driftType] : " ";
}

BlockPanelTexts MakeBlockPanelTexts(BLOCK& block) {
  switch (block.GetKind()) {
    case kTargetBlock:
    case kStripperBlock:
    case kWedgeBlock:
    case kMaterialBlock:
      return MatterTexts(static_cast<BLOCK_Compound&>(block));
    case kFaradayCupBlock:
      // The panel paints this text for a disabled cup too.
      return Lines(" ", block.IsEnabled() ? "enable" : "disable", " ");
    case kDipoleBlock:
      return Lines("Brho", Format("%.4f", static_cast<BLOCK_D&>(block).MainField()), "Tm");
    case kDriftBlock:
      return DriftTexts(static_cast<BLOCK_Drift&>(block));
    case kRotateBlock:
      return Lines("Angle", Format("%.0f", static_cast<BLOCK_Rotate&>(block).GetAngle()), "deg");
    case kShiftBlock:
      return ShiftTexts(static_cast<BLOCK_Shift&>(block));
    case kSolenoidBlock:
      return Lines("B", Format("%.4f", static_cast<BLOCK_Sol&>(block).peakField), "T");
    case kFitBlock:
      return FitTexts(static_cast<const BLOCK_Fit&>(block));
    // The kinds shown as rows end up here with empty texts; the panel draws them from
    // MakeBlockPanelRows.
    default:
      return {};
  }
}

std::vector<BlockPanelRow> MakeBlockPanelRows(BLOCK& block) {
  const auto row = [](const char* label, const char* format, double value, const char* unit) {
    return BlockPanelRow{label, ui::TidyNumber(format, value), unit};
  };
  switch (block.GetKind()) {
    case kWienBlock: {
      auto& wien = static_cast<BLOCK_Wien&>(block);
      return {{"E", WienFieldText(wien.ElectricField()), "kV/m"},
              {"B", WienFieldText(wien.MagneticField()), "G"},
              {"DL", WienDispersionText(wien.Dispersion()), "mm/%"}};
    }
    case kElecDipBlock: {
      auto& dipole = static_cast<BLOCK_ED&>(block);
      return {row("E", "%.1f", dipole.ElectricField(), "kV/m"), row("U", "%.1f", dipole.Voltage(), "kV"),
              row("Er", "%.2f", dipole.BuildRigidity() * 1e-6, "MJ/C")};
    }
    case kGasFSBlock: {
      auto& separator = static_cast<BLOCK_GFS&>(block);
      // The gas row is present even without gas, so this kind has three rows in either state and
      // the panel's height does not depend on the filling.
      BlockPanelRow gas{"no gas", " ", " ", true};
      if (separator.IsGasFilled()) gas = {separator.GetText(-1), ui::TidyNumber("%.1f", separator.Pressure()), "Torr", true};
      // One flag picks both label and value of the third row, so the two cannot disagree.
      const bool meanCharge = separator.UsesMeanCharge();
      return {row("Br", "%.4f", separator.MainField(), "Tm"), gas,
              row(meanCharge ? "<Q>" : "Z-Q", "%.1f",
                  meanCharge ? separator.SettingMeanCharge() : separator.ChargeChange(), " ")};
    }
    case kCompDipBlock: {
      auto& dipole = static_cast<BLOCK_D6&>(block);
      return {row("Br", "%.4f", dipole.MainField(), "Tm"), row("Angle", "%.2f", dipole.Angle(), "deg")};
    }
    case kRFseparBlock: {
      auto& separator = static_cast<BLOCK_Kicker&>(block);
      return {row("U", "%.1f", separator.Voltage(), "kV"), row("Ph", "%.1f", separator.phaseShift, "deg")};
    }
    case kRFbuncherBlock: {
      auto& buncher = static_cast<BLOCK_Buncher&>(block);
      return {row("U", "%.1f", buncher.Voltage(), "kV"), row("Ph", "%.1f", buncher.phaseShift, "deg")};
    }
    default:
      return {};
  }
}

std::string WienFieldText(double value) { return ui::TidyNumber(kWienFieldFormat, value); }

std::string WienDispersionText(double mmPerPercent) { return ui::TidyNumber("%.4g", mmPerPercent); }

int BlockGlyphIndex(const BLOCK& block) {
  if (block.GetKind() != kDriftBlock) return block.GetKind();
  const auto& drift = static_cast<const BLOCK_Drift&>(block);
  // Tested before the type, so a drift of zero length has the slit index whatever its type.
  if (drift.GetLength(true) == 0) return kDriftBlock + 13;
  if (drift.DriftType() == kMagneticMultipole) return kDriftBlock + 11;
  if (drift.DriftType() == kElectricQuadrupole) return kDriftBlock + 12;
  return kDriftBlock;
}

}  // namespace zefa
