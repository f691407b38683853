/*
 * Turns one (Z, N) position of the chart into plain data for painting. DescribeChartCell settles
 * visibility first, then role, colours and label, and then lets the Describe helpers add isomer
 * marks, user cross-section marks and result values to the same cell. A helper whose option is off
 * leaves the cell's defaults, which stand for nothing to draw. Much of the input is global
 * (options, tables, role nuclei), so a cell is a snapshot and must be described again after they
 * change.
 */
#include "views/chart_cell.h"

#include <cstdio>
#include <string_view>

#include "beamline/calc_block.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "foundation/number_text.h"
#include "foundation/projectile.h"
#include "foundation/user_cross_sections.h"
#include "reactions/fusion_compound.h"
#include "settings/chart_display_settings.h"
#include "settings/global_objects.h"
#include "settings/isomer_list.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Compared for exact equality, so any other result of the lookups, zero included, counts as a
// cross section found.
constexpr int kNotFound = -777;

// The order of the tests decides, not the enum values: each match overwrites the one before, so a
// nucleus that is both setting fragment and projectile ends as kProjectile. A null role nucleus is
// skipped.
ChartRole RoleOf(const Celement& nucleus) {
  ChartRole role = ChartRole::kNone;
  if (gSettingNucleus != nullptr && nucleus.IsSameNucleus(*gSettingNucleus)) role = ChartRole::kSettingFragment;
  if (gProjectile != nullptr && nucleus.IsSameNucleus(*gProjectile)) role = ChartRole::kProjectile;
  if (gFusionCompound != nullptr && nucleus.IsSameNucleus(*gFusionCompound) &&
      gOptions->MainMechanism == kFusionResidue) {
    role = ChartRole::kFusionCompound;
  }
  return role;
}

// States below 1 are hidden whatever the options say; the unbound and unknown states are hidden
// only while their option is 0.
bool Hidden(int state) {
  return state < 1 || (state == kStateUnbound && gOptions->ShowUnbound == 0) ||
         (state == kStateUnknown && gOptions->ShowUnknown == 0);
}

void DescribeIsomers(const Celement& nucleus, ChartCell& cell) {
  if (gOptions->ShowIsomers != 1) return;
  cell.isomerLevels = CountIsomerRecords(nucleus) > 0;
  const int listed = FindListedIsomer(nucleus);
  // A negative index means the nucleus is not in the list, and the mask then stays 0.
  if (listed >= 0) cell.isomerListMask = static_cast<unsigned>(gIsomerList[listed].value2);
}

void DescribeUserCrossSections(const Celement& nucleus, ChartCell& cell) {
  if (gOptions->CrossSectionFitFile != 1 || gUserCrossSections == nullptr) return;
  const int mechanism = gOptions->MainMechanism;
  cell.userCrossSection = gUserCrossSections->Find(nucleus, mechanism) != kNotFound;
  cell.userCrossSectionOther = gUserCrossSections->FindOtherMechanism(nucleus, mechanism) != kNotFound;
}

// Prefers the entry of the same setting and mechanism, and falls back to the largest rate only
// when one of the two "other" marks is set. With charge-state mode off, a nucleus whose entries
// differ only in setting therefore shows its count but no values.
void DescribeResults(const Creglage& record, const NucleusEntries& entries, ChartCell& cell) {
  cell.resultCount = entries.Count();
  if (entries.Empty()) return;
  const int mechanism = gOptions->MainMechanism;
  cell.otherChargeStates = gOptions->ChargeStateMode == 1 && entries.AnyOtherSetting(record);
  cell.otherMechanism = entries.AnyOtherMechanism(mechanism);
  const Ccalc* entry = entries.SameSettingAndMechanism(record, mechanism);
  if (entry == nullptr && (cell.otherChargeStates || cell.otherMechanism)) {
    entry = entries.LargestRate();
    cell.fromLargestRate = true;
  }
  // Covers both a missing match without fallback and a fallback that found nothing. Readers should
  // test valuesShown, since fromLargestRate may already be set here.
  if (entry == nullptr) return;
  cell.valuesShown = true;
  cell.valueColour = cell.fromLargestRate ? kLargestRateValueColour : gDecayLabelColours[cell.state];
  const std::array<int, 2> columns = {gOptions->Display1, gOptions->Display2};
  for (std::size_t i = 0; i < columns.size(); ++i) cell.values[i] = ChartValueText(*entry, columns[i]);
}

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

ui::Colour RoleColour(ChartRole role) {
  // Indexed by the value of ChartRole, so a new role needs its colour at the same position and a
  // larger array.
  static constexpr std::array<ui::Colour, 4> kColours = {ui::Rgb(0, 0, 0), ui::Rgb(255, 255, 0),
                                                         ui::Rgb(255, 255, 255), ui::Rgb(32, 184, 32)};
  return kColours[static_cast<int>(role)];
}

ChartCell DescribeChartCell(int Z, int N, const NucleusEntries& entries) {
  ChartCell cell;
  cell.state = NuclideStateAt(Z, N);
  cell.shown = !Hidden(cell.state);
  // Decided before the early return below, because a hidden nuclide can still carry the
  // kNotExisting mark.
  if (gOptions->DiscoveryHistory == 1 && DiscoveryStateAt(Z, N) != 0) {
    cell.discovery = cell.shown ? DiscoveryMark::kExisting : DiscoveryMark::kNotExisting;
  }
  if (!cell.shown) return cell;

  Creglage record(Z, N);
  // Must come before DescribeResults, which compares this record's setting with the registry
  // entries.
  record.SetChargeStatesFromElectrons();
  cell.background = gDecayBackgroundColours[cell.state];
  cell.role = RoleOf(record);
  const bool band = cell.role != ChartRole::kNone;
  cell.textColour = band ? ui::Rgb(0, 0, 0) : gDecayFontColours[cell.state];
  cell.textBackground = band ? RoleColour(cell.role) : cell.background;
  cell.label = record.GetText(0);
  DescribeIsomers(record, cell);
  DescribeUserCrossSections(record, cell);
  DescribeResults(record, entries, cell);
  return cell;
}

std::string ChartValueText(const Ccalc& entry, int column) {
  if (column < 0 || column >= gCalcBlock->Count() || column >= entry.GetResultCount()) return {};
  const CalcColumn& spec = gCalcBlock->Column(column);
  const double value = entry.GetResult(column);
  if (spec.state == kTextColumn || std::string_view(spec.format) == "%s") {
    // The column stores a mechanism number as a double; one outside the name table gives an empty
    // text.
    const int mechanism = static_cast<int>(value);
    return mechanism >= 0 && mechanism < kMechanismCount ? gMechanismShortNames[mechanism] : "";
  }
  std::string text;
  if (spec.percent) {
    // A value of 0.25 becomes 25 in the column's own format, while 1.5 becomes 150 and prints as
    // 1.50e+02 before tidying. Exactly 100 still uses the column's format.
    const double percent = value * 100;
    text = Printed(percent > 100 ? "%.2e" : spec.format, percent);
  } else {
    text = Printed(spec.format, value);
  }
  // Tidied before the percent sign is added, so that the trimming sees only the number.
  TrimNumberText(text);
  if (spec.percent) text += '%';
  return text;
}

}  // namespace zefa
