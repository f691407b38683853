#pragma once
// The rows of the options file, built section by section: the display and
// model groups (0-9), the tool groups (10-30) and those of the second change
// mask. options_file.h reads and writes them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "documents/options_file.h"
#include "foundation/compound.h"
#include "foundation/quantity_ranges.h"
#include "settings/ini_key.h"

namespace zefa {

// The mass-model keys, read together and then applied to gMassModel.
struct MassModelKeys {
  int formula = 1;
  int database = 0;
  int method = 0;
};
extern MassModelKeys gMassKeys;

using Read = OptionKey::Read;

using Read = OptionKey::Read;

// Builds the rows section by section.
class OptionKeyTable {
 public:
  OptionKeyTable& Section(int group, const char* name) {
    group_ = group;
    section_ = name;
    return *this;
  }
  OptionKeyTable& Int(std::string key, IniTarget field, double value, const char* format = "%d",
                Read read = Read::kValue) {
    return Add(std::move(key), IniKind::kInt, format, value, field, read);
  }
  // A double truncated toward zero.
  OptionKeyTable& Number(std::string key, int* field, double value) {
    return Add(std::move(key), IniKind::kNumber, "%d", value, field, Read::kValue);
  }
  OptionKeyTable& Double(std::string key, double* field, double value, const char* format) {
    return Add(std::move(key), IniKind::kDouble, format, value, field, Read::kValue);
  }
  OptionKeyTable& Colour(std::string key, ColourWord* field, ColourWord value) {
    return Add(std::move(key), IniKind::kColour, "%ul", value, field, Read::kValue);
  }
  OptionKeyTable& Flag(std::string key, std::uint8_t* field, int value) {
    return Add(std::move(key), IniKind::kFlag, "%d", value, field, Read::kValue);
  }
  OptionKeyTable& Text(std::string key, std::string* field, std::string value, std::size_t maxLength,
                 Read read = Read::kValue) {
    Add(std::move(key), IniKind::kText, "", 0, TextField{field, maxLength}, read);
    rows_.back().key.textDefault = std::move(value);
    return *this;
  }
  OptionKeyTable& Material(Compound* material) {
    if (material) Add("", IniKind::kMaterial, "", 0, material, Read::kValue);
    return *this;
  }
  // The last row's number lies in the range; a value outside reads as the default.
  OptionKeyTable& Within(const QuantityRange& range) {
    rows_.back().key.range = range;
    return *this;
  }
  // The last row is tidied when written.
  OptionKeyTable& Tidied() {
    rows_.back().tidy = true;
    return *this;
  }
  std::vector<OptionKey> Take() { return std::move(rows_); }

 private:
  OptionKeyTable& Add(std::string key, IniKind kind, const char* format, double value, IniTarget field, Read read) {
    rows_.push_back({group_, IniKey{section_, std::move(key), kind, format, value, field}, read});
    return *this;
  }

  int group_ = 0;
  const char* section_ = "";
  std::vector<OptionKey> rows_;
};

// The rows of groups 0-9: distributions, display, resolution, plots, evaporation, excitation,
// mechanisms, velocities and momenta, Friedman, convolution.
void AddGroupsZeroToNine(OptionKeyTable& t);
// The rows of groups 10-30: internet, tools, fusion, fission, charge states, secondary
// reactions, fitting, Monte Carlo, ray files.
void AddGroupsTenToThirty(OptionKeyTable& t);
// The rows of the second change mask: Levmar and the radiation tool.
void AddSecondMask(OptionKeyTable& t);

}  // namespace zefa
