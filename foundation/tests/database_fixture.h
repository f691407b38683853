#pragma once
// dBase tables written for a test and opened as one of the program's databases.

#include <string>
#include <utility>
#include <vector>

#include "foundation/nuclide_database.h"
#include "platform/dbase/dbase.h"
#include "platform/dbase/dbf_table.h"
#include "testing/temp_folder.h"

namespace zefa::testing {

using Records = std::vector<std::pair<int, std::vector<std::string>>>;

// A table file of a key field and text fields, opened as one of the program's databases.
class OpenedTable {
 public:
  OpenedTable(DBF*& global, int fieldCount, int keyWidth, const Records& records) : global_(global) {
    std::vector<DbfField> fields = {{"KEY", kDbfNumeric, keyWidth, 0}};
    for (int f = 2; f <= fieldCount; ++f) fields.push_back({"F" + std::to_string(f), kDbfCharacter, 16, 0});
    DbfTable table;
    table.Create(fields);
    for (const auto& [key, texts] : records) {
      std::vector<std::string> row = {std::to_string(key)};
      row.insert(row.end(), texts.begin(), texts.end());
      table.AddRecord(row);
    }
    dbf_.path = folder_ / "table.dbf";
    table.Save(dbf_.path);
    d_open(dbf_);
    global_ = &dbf_;
  }
  ~OpenedTable() {
    global_ = nullptr;
    d_close(dbf_);
  }
  DBF& Dbf() { return dbf_; }

 private:
  DBF*& global_;
  TempFolder folder_;
  DBF dbf_;
};

// Fields 2..21 of an isomer record with gamma energy, ratio, half-life and intensity.
inline std::vector<std::string> IsomerFields(const char* energy, const char* ratio, const char* halfLife,
                                             const char* intensity) {
  std::vector<std::string> fields(kIsomerFieldCount - 1);
  fields[kIsomerFieldGammaEnergy - 2] = energy;
  fields[kIsomerFieldRatio - 2] = ratio;
  fields[kIsomerFieldHalfLife - 2] = halfLife;
  fields[kIsomerFieldGammaIntensity - 2] = intensity;
  return fields;
}

}  // namespace zefa::testing
