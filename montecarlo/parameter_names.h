#pragma once
// The names of what the Monte Carlo measures at a block (parameter types
// 0..31: axis and gate titles, short names in plot titles, units) and of the
// columns the rays-file generator writes (field ids 0..32), with the rays
// file's field separators.

#include <array>
#include <string>

namespace zefa {

inline constexpr int kMCParameterCount = 32;
// Types measured between a start and a stop block; all others at one block.
inline constexpr int kMCTimeOfFlight = 16;
inline constexpr int kMCFlightLength = 17;

extern const std::array<const char*, kMCParameterCount> gMCParameterNames;
extern const std::array<const char*, kMCParameterCount> gMCParameterShortNames;
extern const std::array<const char*, kMCParameterCount> gMCParameterUnits;

inline constexpr int kRayFileFieldNameCount = 33;
// The field id of a constant 0 column.
inline constexpr int kRayFileEmptyField = 32;
extern const std::array<const char*, kRayFileFieldNameCount> gRayFileFieldNames;
// A field's name with the unit of the spatial fields (X, Y, Radial, Range):
// mm for spatial unit 0, cm for 1.
std::string RayFileFieldName(int id, int spatialUnit);

struct RayFileSeparator {
  char character;
  const char* name;
};
// Tab, semicolon, comma, space.
extern const std::array<RayFileSeparator, 4> gRayFileSeparators;

}  // namespace zefa
