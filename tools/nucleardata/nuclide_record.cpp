/*
 * Carries one nuclide record between the database table and the window's cells, using two tables
 * that pair control ids with fields. Reading strips the stored texts for display, and writing puts
 * back the edited ones and has the mass model take up the new masses. CheckHalfLifeCells is not
 * called by WriteNuclideRecord, so a caller that wants the check runs it first. Reading and
 * writing both work on the table's current record, which WriteNuclideRecord sets by searching for
 * the nucleus.
 */
#include "tools/nucleardata/nuclide_record.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "foundation/background_work.h"
#include "foundation/half_lives.h"
#include "foundation/mass_model.h"
#include "foundation/number_text.h"
#include "foundation/quantity_ranges.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/text_format.h"
#include "settings/databases.h"

namespace zefa {

namespace {

struct RecordCell {
  int control;
  int field;
};

// Value cells with their fields; the error cells 16284 and 16285 both show field 16.
constexpr std::array<RecordCell, 7> kValueCells = {{
    {16684, kFieldMassExcess}, {16685, kFieldBindingEnergy}, {16688, kFieldS2n}, {16689, kFieldS2p},
    {16690, kFieldQAlpha}, {16691, kFieldSn}, {16692, kFieldSp},
}};
constexpr std::array<RecordCell, 7> kErrorCells = {{
    {16284, kFieldMassExcessError}, {16285, kFieldMassExcessError}, {16288, 18}, {16289, 19},
    {16290, 20}, {16291, 21}, {16292, 22},
}};

std::string WithoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Takes off the one star that AsPrivate puts in front; a second star would stay as part of the
// text.
std::string PrivateText(std::string text) {
  StripBlanks(text, 0);
  return text.starts_with('*') ? text.substr(1) : text;
}

// A number of digits and points, or "*", the mark of a missing value.
bool DigitsAndPoints(const std::string& text) {
  return text == "*" || text.find_first_not_of("0123456789.") == std::string::npos;
}

// The star and 12 characters make 13, the length to which WriteNuclideRecord cuts the other texts;
// a text of 13 characters loses its last one here.
std::string AsPrivate(const std::string& text) { return "*" + text.substr(0, 12); }

}  // namespace

NuclideRecordCells ReadNuclideRecord(const DBF& table) {
  NuclideRecordCells cells;
  for (const RecordCell& cell : kValueCells) cells.texts[cell.control] = WithoutBlanks(d_getfld(table, cell.field));
  for (const RecordCell& cell : kErrorCells) cells.texts[cell.control] = WithoutBlanks(d_getfld(table, cell.field));
  // The unit is read before the half-life and its error because it decides how both are stripped.
  // An index outside kHalfLifeUnits becomes kUnitUnknown.
  const int unit = FindHalfLifeUnit(d_getfld(table, kFieldHalfLifeUnit));
  cells.unit = unit < kHalfLifeUnitCount ? unit : kUnitUnknown;
  const std::string halfLife = d_getfld(table, kFieldHalfLife);
  const std::string error = d_getfld(table, kFieldHalfLifeError);
  const bool isPrivate = cells.unit == kUnitPrivate;
  cells.texts[kHalfLifeCell] = isPrivate ? PrivateText(halfLife) : WithoutBlanks(halfLife);
  cells.texts[kHalfLifeErrorCell] = isPrivate ? PrivateText(error) : WithoutBlanks(error);
  return cells;
}

NuclideRecordCells AbsentNuclideRecord() {
  NuclideRecordCells cells;
  for (const RecordCell& cell : kValueCells) cells.texts[cell.control] = kAbsentText;
  for (const RecordCell& cell : kErrorCells) cells.texts[cell.control] = kAbsentText;
  // These cells are in neither table, so the loops above do not reach them; ReadNuclideRecord
  // leaves the first four without a text.
  for (const int control : {16686, 16687, 16286, 16287, int(kHalfLifeCell), int(kHalfLifeErrorCell)})
    cells.texts[control] = kAbsentText;
  cells.unit = kUnitUnknown;
  return cells;
}

std::optional<CellComplaint> CheckHalfLifeCells(int unit, const std::string& value, const std::string& error) {
  // Units after kUnitStable pass unchecked, so the order of kHalfLifeUnits decides which texts are
  // tested.
  if (unit > kUnitStable) return std::nullopt;
  // With the unit "stable" the cells hold the abundance in percent and its error.
  const bool stable = unit == kUnitStable;
  const std::string caption = stable ? "Check abundance cell!" : "Check half-life cell!";
  const auto typed = [](const std::string& text) {
    return text.empty() ? std::string("nothing was typed") : "\"" + text + "\" was typed";
  };
  const auto digits = [&](const char* name, const std::string& text) {
    return CellComplaint{std::string(name) + " must be a number " + kNonNegativeRange.Describe() +
                             " in digits and a decimal point, without an exponent (\"*\": no value); " +
                             typed(text) + ".",
                         caption};
  };
  // The value is tested before its error, and only the first complaint is returned. An empty text
  // passes this test, having no wrong character.
  if (!DigitsAndPoints(value)) return digits(stable ? "Abundance" : "T_1/2", value);
  if (!DigitsAndPoints(error)) return digits(stable ? "Abundance error" : "dT_1/2", error);
  constexpr QuantityRange kAbundanceRange{0, 100, false, true, "%"};
  // atof gives 0 for an empty text and for "*", and 0 lies outside the range, so a stable nuclide
  // needs a real abundance: "0.01" passes, "100.5" does not.
  if (stable && !kAbundanceRange.Contains(std::atof(value.c_str())))
    return CellComplaint{"Abundance must be a number " + kAbundanceRange.Describe() + "; " + typed(value) + ".",
                         caption};
  return std::nullopt;
}

int WriteNuclideRecord(const Celement& nucleus, const NuclideRecordCells& cells, const NuclideRecordCells* shown) {
  // The record is written in place before the masses are rebuilt from it.
  const BackgroundWorkHold hold;
  ExpectBackgroundWorkHeld();
  // The search also makes the nucleus's record current, and the fields below are put into that
  // record. When it fails, nothing has been written.
  if (!FindInNuclideDatabase(nucleus)) return kDbfBadRecord;
  DBF& table = *gNuclideDatabase;
  // A control missing from the map counts as an empty text, so one missing from both sets of cells
  // is not taken as edited.
  const auto textOf = [](const NuclideRecordCells& of, int control) {
    const auto found = of.texts.find(control);
    return found != of.texts.end() ? found->second.substr(0, 13) : std::string();
  };
  // The comparison uses the texts without the private star, as ReadNuclideRecord gives them; the
  // star is added only to the copies written below.
  const auto text = [&](int control) { return textOf(cells, control); };
  // Only what was edited is written over the record as the file holds it.
  const auto edited = [&](int control) { return !shown || text(control) != textOf(*shown, control); };
  const bool unitEdited = !shown || cells.unit != shown->unit;
  const int unit = std::clamp(cells.unit, 0, kHalfLifeUnitCount - 1);
  std::string halfLife = text(kHalfLifeCell);
  std::string error = text(kHalfLifeErrorCell);
  if (unit == kUnitPrivate) {
    halfLife = AsPrivate(halfLife);
    error = AsPrivate(error);
  }
  const bool noTime = unit == kUnitUnbound || unit == kUnitUnknown;
  // A change of unit rewrites the half-life even when its text is the same, because the stored
  // form depends on the unit: "12" becomes "*12" when the unit turns private, and "*" when it
  // turns unbound.
  if (unitEdited || edited(kHalfLifeCell)) d_putfld(table, kFieldHalfLife, noTime ? "*" : halfLife);
  if (unitEdited) d_putfld(table, kFieldHalfLifeUnit, kHalfLifeUnits[unit].name);
  for (const RecordCell& cell : kValueCells)
    if (edited(cell.control)) d_putfld(table, cell.field, text(cell.control));
  if (!noTime && (unitEdited || edited(kHalfLifeErrorCell))) d_putfld(table, kFieldHalfLifeError, error);
  // 16284 shares its field with 16285 and would be written first, so it is skipped: an edit of the
  // mass-excess error is taken from 16285 alone.
  for (const RecordCell& cell : kErrorCells)
    if (cell.control != 16284 && edited(cell.control)) d_putfld(table, cell.field, text(cell.control));
  const int status = d_putrec(table, table.currentRecord);
  // The working masses take the record's mass excess before the next calculation.
  if (status == kDbfOk && gMassModel) {
    // The masses are loaded before the rebuild that uses them. The last search leaves the table on
    // this nucleus's record again, wherever the loading left it.
    gMassModel->LoadDatabaseMasses();
    gMassModel->Rebuild();
    FindInNuclideDatabase(nucleus);
  }
  return status;
}

// Appends an empty record, fills it and writes it before sorting, so that the sort finds it
// complete. Each failure returns at once with its status; one in d_putrec leaves the table
// unsorted.
int AddNuclideRecord(const Celement& nucleus) {
  if (!IsDatabaseOpen(gNuclideDatabase)) return kDbfNotOpen;
  DBF& table = *gNuclideDatabase;
  if (const int status = d_addrec(table); status != kDbfOk) return status;
  d_blank(table);
  const std::array<char, 2> symbol = nucleus.GetSymbol();
  d_putfld(table, kFieldKey, Format("%i", nucleus.GetZNCode()));
  d_putfld(table, kFieldA, Format("%i", nucleus.GetA()));
  d_putfld(table, kFieldSymbol, std::string(symbol.data(), symbol.size()));
  d_putfld(table, kFieldZ, Format("%i", nucleus.GetZ()));
  // The marks of missing values go in first, so they cannot overwrite the half-life and unit put
  // after them.
  for (int field = kFieldMassExcess; field <= kNuclideFieldCount; ++field) d_putfld(table, field, "*");
  d_putfld(table, kFieldHalfLife, "0");
  d_putfld(table, kFieldHalfLifeUnit, "ky");
  if (const int status = d_putrec(table, table.currentRecord); status != kDbfOk) return status;
  return d_sorting(table);
}

}  // namespace zefa
