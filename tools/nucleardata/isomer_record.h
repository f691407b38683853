#pragma once
// The record logic of the isomer database window: one record per isomeric
// gamma line, shown as eleven rows of a value cell and (for most) an error
// cell; the record key A*1000000 + Z*10000 + the gamma energy in keV.

#include <array>
#include <map>
#include <string>

#include "platform/dbase/dbase.h"

namespace zefa {

class Celement;

struct IsomerRow {
  const char* label;
  bool hasError;
  const char* filter;       // of the value cell
  const char* defaultText;  // of a new record
};

inline constexpr int kIsomerRowCount = 11;
inline constexpr int kIsomerGammaEnergyRow = 0;
inline constexpr int kIsomerDataSourceRow = 9;
inline constexpr int kIsomerUserNameRow = 10;
extern const std::array<IsomerRow, kIsomerRowCount> kIsomerRows;

// The cells of row i: the value 16100 + 2i, the error 16101 + 2i.
constexpr int IsomerValueCell(int row) { return 16100 + 2 * row; }
constexpr int IsomerErrorCell(int row) { return 16101 + 2 * row; }
// The fields of row i, from 4 on: one for the value, the next for an error.
int IsomerValueField(int row);
int IsomerErrorField(int row);  // 0 for a row without error

// The record key of a gamma line; the integer part of the energy (keV).
unsigned IsomerKey(int A, int Z, double gammaEnergy);
// The index shown for a nucleus without lines: "%d****" of A*100 + Z.
std::string AbsentIsomerIndex(const Celement& nucleus);

// The cells of the current record, blanks removed (data source and user name
// keep their inner blanks).
std::map<int, std::string> ReadIsomerRecord(const DBF& table);
// Every cell of a nucleus without lines.
std::map<int, std::string> AbsentIsomerRecord();

// Appends a record of the nucleus with the rows' defaults ("AP" as the error
// of a row whose default is not blank) and sorts; the new record is current.
int AddIsomerRecord(DBF& table, const Celement& nucleus);
// Writes the cells into the current record with the key of its gamma energy
// and sorts, so a changed energy moves the record.
int WriteIsomerRecord(DBF& table, const Celement& nucleus, const std::map<int, std::string>& cells);

// The message of a failed d_delrec (codes -1 to -4); empty for others.
std::string IsomerDeleteFailure(int status);

}  // namespace zefa
