#include "montecarlo/input_rays.h"

#include <algorithm>
#include <memory>

#include "foundation/constants.h"
#include "foundation/followed_file_contents.h"
#include "foundation/line_fault.h"
#include "foundation/number_text.h"
#include "montecarlo/monte_carlo_file_path.h"
#include "montecarlo/text_lines.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

constexpr std::size_t kInputRayLineLimit = 5000;

// The columns in file order, as a refused line names them.
const char* const kRayColumnNames[] = {"Z",       "N",  "q",        "x", "sigma x", "x'",     "sigma x'", "y",
                                       "sigma y", "y'", "sigma y'", "E", "sigma E", "time t", "sigma t"};
constexpr int kFirstRealColumn = 3;
constexpr int kEnergyColumn = 11;
constexpr int kTimeColumn = 13;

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

// Whether a real column holds a value in range: E above 0, a width not below
// 0 or -777 (an empty column, a word, NaN or infinity: no spread), the time
// free, a position or angle a number.
bool RayColumnInRange(int column, double value) {
  if (column == kEnergyColumn) return value > 0;
  if (column == kTimeColumn) return true;
  const bool width = column % 2 == 0;
  return width ? value >= 0 || value == kAbsentValue : value != kAbsentValue;
}

// Reads a line into the record: the columns Z .. E, each followed by a
// separator, then the optional ones in turn while the previous one is. True
// for a ray; otherwise `failed` is the first column missing or out of range.
bool ReadInputRayLine(const char* line, MC_InputRay& ray, int& failed) {
  const struct {
    int* value;
    int low, high;
  } integers[] = {{&ray.Z, 1, 200}, {&ray.N, 0, 500}, {&ray.q, 1, 200}};
  const char* p = line;
  for (failed = 0; failed < kFirstRealColumn; ++failed) {
    p = ReadIntColumn(*integers[failed].value, p, integers[failed].low, integers[failed].high);
    if (!p) return false;
  }
  double* const reals[] = {&ray.x,      &ray.sigmaX, &ray.xAngle,      &ray.sigmaXAngle, &ray.y,
                           &ray.sigmaY, &ray.yAngle, &ray.sigmaYAngle, &ray.energy,      &ray.sigmaEnergy,
                           &ray.time,   &ray.sigmaTime};
  for (double* target : reals) {
    double value;
    p = ReadDoubleToken(value, p);
    if ((!p && failed <= kEnergyColumn) || !RayColumnInRange(failed, value)) return false;
    *target = value;
    if (!p) break;
    ++failed;
  }
  return true;
}

FileFollowedByContents gInputRaysFile;
unsigned gInputRaysChanges = 0;

// Counted again as accepting the file counts it.
bool FollowInputRaysFile() {
  const std::string path = MonteCarloFilePath(gMcInputRaysFile);
  return gInputRaysFile.Follow(path, kRaysFileLimit, [&path](bool) {
    gInputRayCount = std::max(CountInputRays(path), 0);
    ++gInputRaysChanges;
  });
}

void NameUnreadableInputRaysFile(std::vector<std::string>& names) { gInputRaysFile.NameUnreadable(names); }

const TableFileFollower kInputRaysFile(FollowInputRaysFile, NameUnreadableInputRaysFile);

}  // namespace

unsigned InputRaysChanges() { return gInputRaysChanges; }

int CountInputRays(const std::string& path) {
  const RegularFileStream file = OpenRegularFileStream(path, kRaysFileLimit);
  if (!file) return -1;
  gInputRaysFile.Note(path, kRaysFileLimit);
  InputRayCounters counts{0, 0, 0, {}};
  std::string line;
  while (ReadTextLine(file.get(), line, kInputRayLineLimit)) {
    ++counts.lines;
    if (IsCommentLine(line)) {
      ++counts.comments;
      continue;
    }
    MC_InputRay scratch;
    int failed = 0;
    if (ReadInputRayLine(line.c_str(), scratch, failed))
      ++counts.rays;
    else if (counts.fault.empty() && line.find_first_not_of(" \t\r") != std::string::npos)
      counts.fault = LineFaultText(path, counts.lines, kRayColumnNames[failed]);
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
    int failed = 0;
    if (ReadInputRayLine(line.c_str(), ray, failed)) return kInputRayRead;
  }
}

}  // namespace zefa
