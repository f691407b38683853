#include "settings/compound_ini.h"

#include <algorithm>
#include <vector>

#include "foundation/number_conversion.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

// The comma-separated fields before the comment.
std::vector<std::string_view> Fields(std::string_view text) {
  text = text.substr(0, text.find(';'));
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::optional<int> IntField(const std::vector<std::string_view>& fields, std::size_t i) {
  if (i >= fields.size()) return std::nullopt;
  return static_cast<int>(TextToLong(fields[i]));
}

std::optional<double> DoubleField(const std::vector<std::string_view>& fields, std::size_t i) {
  if (i >= fields.size()) return std::nullopt;
  return TextToDouble(fields[i]);
}

}  // namespace

DetectorLine ParseDetectorLine(std::string_view text) {
  const std::vector<std::string_view> fields = Fields(text);
  DetectorLine line;
  line.count = std::min(*IntField(fields, 0), kMaxMaterialComponents);
  line.unit = IntField(fields, 1);
  line.thickness = DoubleField(fields, 2);
  line.density = DoubleField(fields, 3);
  line.angle = DoubleField(fields, 4);
  if (const std::optional<int> gas = IntField(fields, 5)) line.gas = *gas != 0;
  return line;
}

std::string FormatDetectorLine(int count, int unit, double thickness, double density, double angle, bool gas) {
  return Format("%1d,%1d,%.7g,%.7g,%.3f,%1d  ; Number,State,Thickness,density,angle,SolidGas", count, unit,
                thickness, density, angle, gas ? 1 : 0);
}

ComponentLine ParseComponentLine(std::string_view text) {
  const std::vector<std::string_view> fields = Fields(text);
  return ComponentLine{*IntField(fields, 0), IntField(fields, 1), DoubleField(fields, 2)};
}

std::string FormatComponentLine(int z, int atoms, double mass) {
  return Format("%d,%d,%.3f   ; Z,Atoms,Mass", z, atoms, mass);
}

std::string ComponentKey(int number) { return Format("ingradient%d", number); }

std::string_view DefaultComponentText(int index) { return index == 0 ? "1,10,1" : "6,4,12"; }

}  // namespace zefa
