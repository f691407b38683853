#include "montecarlo/input_rays.h"

#include "foundation/number_text.h"
#include "montecarlo/text_lines.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

constexpr std::size_t kInputRayLineLimit = 5000;

// Reads an integer column (the value plus 1e-10, truncated) within [low,
// high]; nullptr when it is out of range or not followed by a separator.
const char* ReadIntColumn(int& out, const char* position, int low, int high) {
  double value;
  position = ReadDoubleToken(value, position);
  value += 1e-10;
  if (!position || !(value >= low && value < high + 1.0)) return nullptr;
  out = static_cast<int>(value);
  return position;
}

// The columns Z .. E into the record; the position after E, or nullptr when
// the line is no ray.
const char* ReadRayColumns(const char* line, MC_InputRay& ray) {
  const char* p = ReadIntColumn(ray.Z, line, 1, 200);
  p = p ? ReadIntColumn(ray.N, p, 0, 500) : nullptr;
  p = p ? ReadIntColumn(ray.q, p, 1, 200) : nullptr;
  double* const reals[] = {&ray.x,      &ray.sigmaX,      &ray.xAngle,      &ray.sigmaXAngle, &ray.y,
                           &ray.sigmaY, &ray.yAngle,      &ray.sigmaYAngle, &ray.energy};
  for (double* value : reals)
    if (p) p = ReadDoubleToken(*value, p);
  return p;
}

}  // namespace

int CountInputRays(const std::string& path) {
  const RegularFileStream file = OpenRegularFileStream(path, kRaysFileLimit);
  if (!file) return -1;
  InputRayCounters counts{0, 0, 0};
  std::string line;
  while (ReadTextLine(file.get(), line, kInputRayLineLimit)) {
    ++counts.lines;
    if (IsCommentLine(line)) {
      ++counts.comments;
      continue;
    }
    MC_InputRay scratch;
    if (ReadRayColumns(line.c_str(), scratch)) ++counts.rays;
  }
  gInputRayCounters = counts;
  return counts.rays;
}

int ReadNextInputRay(std::FILE* file, MC_InputRay& ray, bool recycle) {
  if (!file) return kInputRaysNoFile;
  bool rewound = false;
  std::string line;
  for (;;) {
    if (!ReadTextLine(file, line, kInputRayLineLimit)) {
      // A second end within one call: the file holds no ray.
      if (!recycle || rewound) return kInputRaysEnd;
      if (std::fseek(file, 0, SEEK_SET) != 0) return kInputRaysRewindFailed;
      rewound = true;
      continue;
    }
    if (IsCommentLine(line)) {
      ++gInputRayCounters.comments;
      continue;
    }
    const char* p = ReadRayColumns(line.c_str(), ray);
    if (!p) continue;
    p = ReadDoubleToken(ray.sigmaEnergy, p);
    if (p) p = ReadDoubleToken(ray.time, p);
    if (p) ReadDoubleToken(ray.sigmaTime, p);
    return kInputRayRead;
  }
}

}  // namespace zefa
