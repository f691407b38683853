#pragma once
// Settings of the rays-file generator of the Monte Carlo transmission.

#include <array>
#include <cstdint>

namespace zefa {

class BLOCK;

inline constexpr int kRayFileFieldCount = 15;
inline constexpr int kRayFileLocationCount = 10;

struct s_RayFileData {
  // A mode of 0 or more is stored; above 0 the record is preset for files the
  // Monte Carlo reads back as input rays: one location in mm, no event column,
  // passed rays only, the 15 columns of an input ray.
  void SetOutputMode(int mode);

  std::uint8_t header = 1;     // header with settings and field names
  int fieldCount = 6;          // 1..15
  int locationCount = 2;       // 1..10
  int rayCount = 100;          // 1..1000000
  std::array<int, kRayFileFieldCount> fieldIds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  std::array<int, kRayFileLocationCount> locations{};  // block index of each location
  std::array<BLOCK*, kRayFileLocationCount> locationBlocks{};  // the blocks they name, set before a run
  int separator = 0;           // 0 tab, 1 ";", 2 ",", 3 blank
  int allRays = 0;             // 0 passed rays only, 1 all rays
  int xAxisField = 0;
  int yAxisField = 1;
  int outputMode = 0;          // 0 user, 1 as is, 2 X and Y' reversed, 3 X' and Y' reversed
  int spatialUnit = 0;         // 0 mm, 1 cm
  int eventNumberColumn = 1;
};

inline s_RayFileData gRayGenerator;

}  // namespace zefa
