#pragma once
// The record logic of the nuclide database window: a record of the nuclide
// table read into the window's cells, the checks of the half-life cells, and
// the record written back or appended. The cells are named by control id;
// each value cell's error cell has the id 400 below it.

#include <map>
#include <optional>
#include <string>

#include "platform/dbase/dbase.h"

namespace zefa {

class Celement;

enum NuclideRecordControl : int {
  kHalfLifeCell = 16682,
  kHalfLifeErrorCell = 26669,
};
inline constexpr int kErrorCellOffset = -400;  // error cell = value cell + offset

// The text of every cell of a nucleus without record, and of a save refused.
inline constexpr const char* kAbsentText = "Absent!";

struct NuclideRecordCells {
  std::map<int, std::string> texts;  // value, error and half-life cells by control id
  int unit = 20;                     // index in kHalfLifeUnits; unknown names give "unknown"
};

// The cells of the table's current record: the stored values with every blank
// removed (a private half-life keeps its blanks, loses its leading "*").
NuclideRecordCells ReadNuclideRecord(const DBF& table);
// The cells of a nucleus without record.
NuclideRecordCells AbsentNuclideRecord();

struct CellComplaint {
  std::string message;
  std::string caption;
};
// The half-life cells of a save with unit 0..18 hold only digits and "." (or
// "*", no value); an abundance (unit "stable") lies in (0, 100]. A complaint
// names the cell, what it takes and what was typed.
std::optional<CellComplaint> CheckHalfLifeCells(int unit, const std::string& value, const std::string& error);

// Writes the cells into the nucleus's record of the nuclide table (searched
// anew, so no other record is touched); kDbfBadRecord when it has none,
// otherwise the status of d_putrec. Fields 7 and 17 are kept, and so is the
// half-life error of the units "unbound" and "unknown". With the cells as
// they were shown, only those edited since (and the unit when it was) are
// written, over the record as the file holds it. The mass model then
// reads the database's masses again, so the working masses hold the record's.
int WriteNuclideRecord(const Celement& nucleus, const NuclideRecordCells& cells,
                       const NuclideRecordCells* shown = nullptr);
// Appends the nucleus's record (no values, half-life 0 ky) and sorts the table.
int AddNuclideRecord(const Celement& nucleus);

}  // namespace zefa
