#pragma once
// Searches and field reads in the nuclide database (one record per nucleus,
// sorted by the key Z*1000 + N) and the isomer database (one record per
// isomeric gamma line, sorted by A*1000000 + Z*10000 + gamma energy in keV).
// The tables are the application's gNuclideDatabase and gIsomerDatabase.

#include <string>
#include <string_view>

#include "platform/dbase/dbase.h"

namespace zefa {

class Celement;

// The mass evaluation the installed nuclide database and mass table are made
// from, as reports name it.
inline constexpr std::string_view kMassEvaluationName = "AME2020";

// Fields of the nuclide database, numbered from 1.
enum NuclideField : int {
  kFieldKey = 1,
  kFieldA = 2,
  kFieldSymbol = 3,
  kFieldZ = 4,
  kFieldMassExcess = 5,
  kFieldBindingEnergy = 6,
  kFieldQBetaMinus = 7,
  kFieldS2n = 8,
  kFieldS2p = 9,
  kFieldQAlpha = 10,
  kFieldSn = 11,
  kFieldSp = 12,
  kFieldHalfLife = 13,
  kFieldHalfLifeUnit = 14,
  kFieldHalfLifeError = 15,
  kFieldMassExcessError = 16,  // also the error of the binding energy
  // The errors of fields 7 to 12 are fields 17 to 22.
  kNuclideFieldCount = 22,
};

// Fields of the isomer database read by the calculations.
enum IsomerField : int {
  kIsomerFieldKey = 1,
  kIsomerFieldA = 2,
  kIsomerFieldZ = 3,
  kIsomerFieldGammaEnergy = 4,
  kIsomerFieldRatio = 6,
  kIsomerFieldHalfLife = 8,
  kIsomerFieldLevelEnergy = 10,
  kIsomerFieldGammaIntensity = 13,
  kIsomerFieldCount = 21,
};

// Properties of ReadNuclideDatabaseField (0..20).
enum NuclideProperty : int {
  kPropertySn = 0,
  kPropertyS2n = 1,
  kPropertySp = 2,
  kPropertyS2p = 3,
  kPropertyQAlpha = 4,
  kPropertyQBetaMinus = 5,
  kPropertyQBetaPlus = 6,
  kPropertyHalfLife = 7,
  kPropertyMassExcess = 8,
  kPropertyBindingEnergy = 9,
  kPropertyBindingPerNucleon = 10,
};

// A field of the current record as a number; false (value untouched) when the
// text starts with "*" or "Absent!" or holds no number.
bool ReadDatabaseNumber(const DBF& table, int field, double& value);

// A field text of a record as a number, as ReadDatabaseNumber.
bool ReadRecordNumber(const DBF& table, std::string_view record, int field, double& value);

// The number and text of the nucleus's record, the first of its key (by
// bisection in the order d_sorting keeps), without touching the table's
// current record and buffer, so that the workers of a parallel run may look
// up while a window keeps its record; 0 or "" when Z >= 130, the table is not
// open or there is no record.
int NuclideRecordNumber(const Celement& nucleus);
std::string NuclideRecordText(const Celement& nucleus);
// Makes the nucleus's record current for the windows that edit it: a current
// record of the nucleus stays (a window stepped onto it keeps its place and its
// edit), else that of NuclideRecordNumber; false as NuclideRecordNumber.
bool FindInNuclideDatabase(const Celement& nucleus);
// A property 0..20 of the nucleus's record (error in *error, -777 when it
// has none); -777 when there is no record or no value. Leaves the table's
// current record as it is.
double ReadNuclideDatabaseField(const Celement& nucleus, int property, double* error = nullptr);
// The number of isomer records of the nucleus, with the one of the level
// index (from 1; -777 keeps the current record when it is the nucleus's,
// giving its index back) made current; -1 none, -7 a read failure.
int FindIsomerRecords(const Celement& nucleus, int& levelIndex);

}  // namespace zefa
