#include "montecarlo/ray_file_settings.h"

#include "montecarlo/parameter_names.h"

namespace zefa {

void s_RayFileData::SetOutputMode(int mode) {
  if (mode >= 0) outputMode = mode;
  if (outputMode <= 0) return;
  // Z, N, q, then X, X', Y, Y', energy and time, each with an empty sigma column.
  constexpr int e = kRayFileEmptyField;
  fieldIds = {25, 26, 27, 0, e, 1, e, 2, e, 3, e, 7, e, 13, e};
  fieldCount = kRayFileFieldCount;
  locationCount = 1;
  spatialUnit = 0;
  eventNumberColumn = 0;
  allRays = 0;
}

}  // namespace zefa
