/*
 * Formats the text of a ray file as strings and leaves the writing to the caller. The column line
 * and the data lines take their columns from the same walk over locations and fields, with the
 * same separator and the same clamped field ids, so a value stands under its own heading. Nothing
 * is kept between calls, so the settings must stay the same for the whole file.
 */
#include "plot/ray_file_lines.h"

#include <algorithm>
#include <cstdio>

#include "montecarlo/parameter_names.h"

namespace zefa {

namespace {

// Appends pieces while the line holds fewer than kRayFileLineLimit characters.
class LineBuffer {
 public:
  // The length is tested before the piece is added, so a piece goes in whole or not at all: a line
  // of 2249 characters still takes a full field.
  void Append(const std::string& piece) {
    if (text_.size() < kRayFileLineLimit) text_ += piece;
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// The clamp keeps a separator setting outside 0 to 3 from indexing past the table.
std::string Separator(const s_RayFileData& s) {
  return std::string(1, gRayFileSeparators[std::clamp(s.separator, 0, 3)].character);
}

int Fields(const s_RayFileData& s) { return std::clamp(s.fieldCount, 0, kRayFileFieldCount); }
int Locations(const s_RayFileData& s) { return std::clamp(s.locationCount, 0, kRayFileLocationCount); }

// Calls piece(location, field, last) for every column.
template <class Piece>
void ForEachColumn(const s_RayFileData& s, Piece piece) {
  const int locations = Locations(s), fields = Fields(s);
  // Marks only the final column as last, (1, 2) for two locations of three fields, so separators
  // stand between columns. A count of zero gives no calls.
  for (int l = 0; l < locations; ++l)
    for (int f = 0; f < fields; ++f) piece(l, f, l == locations - 1 && f == fields - 1);
}

// Text beyond 599 characters is cut. Strings must come in as c_str(), since the values go to a C
// variadic call.
std::string Printed(const char* format, auto... values) {
  char text[600];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

std::string RayFileHeaderText(const s_RayFileData& s, const RayFileHeader& h) {
  if (!s.header) return "";
  std::string text = Printed(
      "! Last block \"%s\", setting fragment: %s (%s); N_Locations=%d;  N_fields=%d;  N_Rays=%d;  Mode=%d\n",
      h.lastBlock.c_str(), h.fragment.c_str(), h.mechanism.c_str(), s.locationCount, s.fieldCount, s.rayCount,
      s.outputMode);
  for (std::size_t l = 0; l < h.locations.size(); ++l)
    text += Printed("! location #%02d : %s\n", static_cast<int>(l + 1), h.locations[l].c_str());
  return text;
}

std::string RayFileColumnLine(const s_RayFileData& s) {
  const std::string sep = Separator(s);
  LineBuffer line;
  line.Append("! ");
  if (s.eventNumberColumn) line.Append("N " + sep);
  ForEachColumn(s, [&](int l, int f, bool last) {
    const int id = std::clamp(s.fieldIds[f], 0, kRayFileFieldNameCount - 1);
    line.Append(Printed("%02d-%s", l + 1, RayFileFieldName(id, s.spatialUnit).c_str()) + (last ? "" : sep));
  });
  line.Append("\n");
  return line.Take();
}

std::string RayFileDataLine(const s_RayFileData& s, long eventNumber, std::span<const double* const> values) {
  const std::string sep = Separator(s);
  LineBuffer line;
  if (s.eventNumberColumn) line.Append(Printed("%ld", eventNumber) + sep);
  ForEachColumn(s, [&](int l, int f, bool last) {
    // Locations beyond the end of the span count as not reached, like null entries.
    const double* at = l < static_cast<int>(values.size()) ? values[l] : nullptr;
    const int id = std::clamp(s.fieldIds[f], 0, kRayFileFieldNameCount - 1);
    // Values are picked by field id, not by column position: ids 5 and 2 print at[5], then at[2].
    line.Append((at ? Printed("%.6e", at[id]) : std::string("--no--")) + (last ? "" : sep));
  });
  line.Append("\n");
  return line.Take();
}

}  // namespace zefa
