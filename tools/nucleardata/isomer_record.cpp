/*
 * Moves isomer records between the database table and the dialog cells. kIsomerRows drives
 * everything: its order and hasError flags fix the field numbers, the cells and the defaults of a
 * new record. Adding and writing both fill the fields, rebuild the key from A, Z and the gamma
 * energy, store the record and then sort the table. Reading and writing work on the table's
 * current record, so it must be selected first.
 */
#include "tools/nucleardata/isomer_record.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/number_text.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

constexpr const char* kAnyText = "(-} ";
constexpr int kIsomerCellLimit = 29;

// The data source and user name keep their inner blanks; other cells lose every blank.
std::string IsomerCellText(std::string text, bool innerBlanks) {
  if (innerBlanks) {
    StripBlanks(text, 0);
    return text;
  }
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

}  // namespace

// Reordering rows or changing a hasError flag shifts the field numbers of all later rows, so this
// must match the layout of the table.
const std::array<IsomerRow, kIsomerRowCount> kIsomerRows = {{
    {"Gamma energy", true, "0-9. ", "50"},
    {"Isomeric ratio\n(level population)", true, "0-9. ", "10"},
    {"T 1/2 (\xC2\xB5s)", true, "0-9.eE+ -", "1"},
    {"Level energy", true, kAnyText, "50"},
    {"J pi", false, kAnyText, " "},
    {"I gamma", true, kAnyText, "100"},
    {"M gamma", false, kAnyText, " "},
    {"M ratio", true, kAnyText, " "},
    {"Conversion Coef.", true, kAnyText, " "},
    {"Data source", false, kAnyText, "ZEFA"},
    {"User Name", false, kAnyText, " "},
}};

// Rows with an error take two fields, the others one: row 4 starts 8 fields after the gamma
// energy, and row 5, following a row without an error, 9 after it.
int IsomerValueField(int row) {
  int field = kIsomerFieldGammaEnergy;
  for (int i = 0; i < row; ++i) field += kIsomerRows[i].hasError ? 2 : 1;
  return field;
}

// 0 stands for no error field, so callers test hasError before using the result.
int IsomerErrorField(int row) { return kIsomerRows[row].hasError ? IsomerValueField(row) + 1 : 0; }

unsigned IsomerKey(int A, int Z, double gammaEnergy) {
  // A = 100, Z = 50 and 50.7 keV give 100500050. The fraction is dropped, and an energy of 10000
  // or more would run into the digits of Z.
  return static_cast<unsigned>(A * 1000000 + Z * 10000 + static_cast<int>(gammaEnergy));
}

std::string AbsentIsomerIndex(const Celement& nucleus) {
  // The number equals the key without its four energy digits, which the asterisks replace:
  // 10050**** for A = 100, Z = 50.
  return Format("%d****", nucleus.GetA() * 100 + nucleus.GetZ());
}

std::map<int, std::string> ReadIsomerRecord(const DBF& table) {
  std::map<int, std::string> cells;
  for (int row = 0; row < kIsomerRowCount; ++row) {
    const bool named = row == kIsomerDataSourceRow || row == kIsomerUserNameRow;
    cells[IsomerValueCell(row)] = IsomerCellText(d_getfld(table, IsomerValueField(row)), named);
    if (kIsomerRows[row].hasError)
      cells[IsomerErrorCell(row)] = IsomerCellText(d_getfld(table, IsomerErrorField(row)), false);
  }
  return cells;
}

std::map<int, std::string> AbsentIsomerRecord() {
  std::map<int, std::string> cells;
  for (int row = 0; row < kIsomerRowCount; ++row) {
    cells[IsomerValueCell(row)] = "Absent!";
    // Error cells are filled for every row, even those without an error field, which
    // ReadIsomerRecord leaves out.
    cells[IsomerErrorCell(row)] = "Absent!";
  }
  return cells;
}

int AddIsomerRecord(DBF& table, const Celement& nucleus) {
  if (const int status = d_addrec(table); status != kDbfOk) return status;
  // Blanking comes before the fields are put, or it would wipe them.
  d_blank(table);
  const double energy = std::atof(kIsomerRows[kIsomerGammaEnergyRow].defaultText);
  d_putfld(table, kIsomerFieldKey, Format("%u", IsomerKey(nucleus.GetA(), nucleus.GetZ(), energy)));
  d_putfld(table, kIsomerFieldA, Format("%d", nucleus.GetA()));
  d_putfld(table, kIsomerFieldZ, Format("%d", nucleus.GetZ()));
  for (int row = 0; row < kIsomerRowCount; ++row) {
    const std::string defaultText = kIsomerRows[row].defaultText;
    d_putfld(table, IsomerValueField(row), defaultText);
    // Rows with a real default get the error text "AP"; "M ratio" has an error field but a blank
    // default, so its error stays blank.
    if (kIsomerRows[row].hasError) d_putfld(table, IsomerErrorField(row), defaultText != " " ? "AP" : " ");
  }
  // A failed write returns its status at once, so the table is sorted only after the record is
  // stored.
  if (const int status = d_putrec(table, table.currentRecord); status != kDbfOk) return status;
  return d_sorting(table);
}

int WriteIsomerRecord(DBF& table, const Celement& nucleus, const std::map<int, std::string>& cells) {
  const auto text = [&cells](int cell) {
    const auto found = cells.find(cell);
    // A cell missing from the map yields an empty text that still overwrites its field, so callers
    // must pass all cells to keep the old values. Longer texts are cut to 29 characters.
    return found != cells.end() ? found->second.substr(0, kIsomerCellLimit) : std::string();
  };
  for (int row = 0; row < kIsomerRowCount; ++row) {
    d_putfld(table, IsomerValueField(row), text(IsomerValueCell(row)));
    if (kIsomerRows[row].hasError) d_putfld(table, IsomerErrorField(row), text(IsomerErrorCell(row)));
  }
  // The key follows the edited energy; atof gives 0 for an empty or unreadable text, so the key
  // then ends in 0000. The A and Z fields are not rewritten.
  const double energy = std::atof(text(IsomerValueCell(kIsomerGammaEnergyRow)).c_str());
  d_putfld(table, kIsomerFieldKey, Format("%u", IsomerKey(nucleus.GetA(), nucleus.GetZ(), energy)));
  if (const int status = d_putrec(table, table.currentRecord); status != kDbfOk) return status;
  return d_sorting(table);
}

std::string IsomerDeleteFailure(int status) {
  switch (status) {
    case kDbfProtected: return "-1: Database file is protected";
    case kDbfWriteFailed: return "-2: Error to remove a file";
    case kDbfRenameFailed: return "-3: Error to rename a file";
    case kDbfNotOpen: return "-4: Error to open a database";
    // Any other status, success included, gives an empty text.
    default: return "";
  }
}

}  // namespace zefa
