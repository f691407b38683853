#pragma once
// The lines of the ray file a Monte Carlo transmission run writes: the
// header with the run's settings and locations, the column line and one data
// line per ray with the chosen fields at each location.

#include <span>
#include <string>
#include <vector>

#include "montecarlo/ray_file_settings.h"

namespace zefa {

// A line holds at most this many characters before its last piece.
inline constexpr std::size_t kRayFileLineLimit = 2250;

struct RayFileHeader {
  std::string lastBlock;      // label of the run's last block
  std::string fragment;       // the setting fragment
  std::string mechanism;      // its production mechanism
  std::vector<std::string> locations;  // labels of the location blocks
};

// The header lines ("! ..."), or "" when the settings have no header.
std::string RayFileHeaderText(const s_RayFileData& settings, const RayFileHeader& header);
// "! " then "N <sep>" with the event column, then "NN-<field name>" per location and field.
std::string RayFileColumnLine(const s_RayFileData& settings);
// The event number (with the event column) and "%.6e" per location and field;
// a location whose values are null was not reached: "--no--" for each field.
// values[l][f] is the ray value of field id f at location l.
std::string RayFileDataLine(const s_RayFileData& settings, long eventNumber,
                            std::span<const double* const> values);

}  // namespace zefa
