/*
 * Loads a trace file into rays and blocks, then derives time-based trajectory and field curves for
 * each ray. The file is read twice: the first pass counts rays, points, marks and blocks, and the
 * second fills storage made to that size. ReadTraceFile marks the data stale, and
 * ComputeDistributions works only on stale data, handing each ray to ComputeDerived. Absent values
 * carry a marker through all steps, so code that changes a value has to test for it first.
 */
#include "tools/spectra/ray_tracing_traces.h"

#include <cstdio>
#include <cstring>

#include "foundation/constants.h"
#include "foundation/numeric_helpers.h"
#include "foundation/number_text.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

constexpr int kTraceLinePiece = 1023;
constexpr int kTraceValues = 13;
constexpr int kBlockKinds = 18;
constexpr const char* kBlockMark = "!BLOCK ";
constexpr const char* kRotationMark = "!RotateZ180";
// The title tables and kTrajectorySources are indexed by the curve enums, so their order must
// follow those enums.
constexpr const char* kRawTitles[kRawCurves] = {"Time", "S", "X", "BX", "Y", "BY", "Z", "BZ", "T", "P", "BT", "VZ"};
constexpr const char* kTrajectoryTitles[kTrajectories] = {"X", "T", "Y", "P", "Z", "VZ"};
constexpr const char* kFieldTitles[kFieldCurves] = {"BX", "BY", "BZ", "dBX/dZ", "dBY/dZ", "dBZ/dZ", "BT", "dBT/dZ", "BXYZ"};
// The raw curve of each value of a data line after the ray number; -1 not used.
constexpr int kColumnCurves[kTraceValues] = {kRawTime, -1,      kRawS,   kRawX,  kRawBX, kRawY, kRawBY,
                                             kRawZ,    kRawBZ,  kRawVZ,  kRawT,  kRawP,  kRawBT};
constexpr int kTrajectorySources[kTrajectories] = {kRawX, kRawT, kRawY, kRawP, kRawZ, kRawVZ};

bool StartsWith(const char* line, const char* mark) { return std::strncmp(line, mark, std::strlen(mark)) == 0; }

bool Present(const distribution& d, int i) { return d.GetValue(i) != kAbsentValue; }

void NegateWherePresent(distribution& d, int i) {
  // An absent point is skipped because a negated marker would no longer match kAbsentValue and
  // would pass for data.
  if (Present(d, i)) d.ScaleValueAt(i, -1);
}

// Reading stops at the first token that fails, leaving later fields at their defaults. A kind
// outside 0..17, such as 25, becomes 0, and the name is stored only when both quotes are found.
MOTER_block ReadBlock(const char* text) {
  MOTER_block block;
  const char* p = ReadIntToken(block.unused, text);
  if (p != nullptr) p = ReadIntToken(block.kind, p);
  for (double& r : block.r)
    if (p != nullptr) p = ReadDoubleToken(r, p);
  if (block.kind < 0 || block.kind >= kBlockKinds) block.kind = 0;
  if (p == nullptr) return block;
  const char* open = FindCharInLine(p, '"');
  const char* close = open != nullptr ? FindCharInLine(open + 1, '"') : nullptr;
  if (close != nullptr) block.name.assign(open + 1, close);
  return block;
}

// The curve as a point list over the ray's times.
std::unique_ptr<distribution2> OverTime(const distribution& curve, const std::vector<double>& times,
                                        const char* title) {
  auto result = std::make_unique<distribution2>(curve);
  result->SetXValues(times.data());
  result->UpdateRange();
  result->SetName(title);
  return result;
}

}  // namespace

// One extra rotation entry keeps an end marker in the list even for a ray with the most marks.
// Every raw value starts absent, so a ray shorter than the longest one has absent points at its
// end.
MOTER_TraceRay::MOTER_TraceRay(int points, int rotationCount) : rotations(rotationCount + 1, kAbsent) {
  for (const char* title : kRawTitles) {
    raw.emplace_back(1, points, points - 1, nullptr, title);
    for (int i = 0; i < points; ++i) raw.back().PutValue(i, kAbsentValue);
  }
}

// Works on copies of the raw curves, so it can be run again with other settings without adding up
// sign changes or smoothing. Signs are corrected first, then the total field is formed, and only
// then are curves smoothed and differentiated.
void MOTER_TraceRay::ComputeDerived(bool modify, double smoothing) {
  const int last = raw[kRawTime].GetN();
  std::vector<double> times(last + 1);
  for (int i = 0; i <= last; ++i) times[i] = raw[kRawTime].GetValue(i);
  trajectory.clear();
  field.clear();
  for (int k = 0; k < kTrajectories; ++k) trajectory.push_back(OverTime(raw[kTrajectorySources[k]], times, kTrajectoryTitles[k]));
  constexpr int kFieldSources[kFieldCurves] = {kRawBX, kRawBY, kRawBZ, kRawBX, kRawBY, kRawBZ, kRawBT, kRawBT, kRawBT};
  for (int k = 0; k < kFieldCurves; ++k) field.push_back(OverTime(raw[kFieldSources[k]], times, kFieldTitles[k]));
  constexpr int kDerivatives[] = {kFieldDBX, kFieldDBY, kFieldDBZ, kFieldDBT};
  if (!modify)
    for (int k : kDerivatives) field[k]->Clear();

  distribution2 &x = *trajectory[kTrajX], &t = *trajectory[kTrajT], &y = *trajectory[kTrajY], &p = *trajectory[kTrajP];
  distribution2 &vz = *trajectory[kTrajVZ], &bx = *field[kFieldBX], &by = *field[kFieldBY], &bz = *field[kFieldBZ];
  bool turned = false;
  std::size_t mark = 0;
  for (int i = 0; i <= last; ++i) {
    // Each mark toggles the state: entries 10 and 25 turn points 10 to 24. Two marks at the same
    // point cancel out, and the negative end marker never equals i, so it stops the search.
    while (mark < rotations.size() && rotations[mark] == i) {
      turned = !turned;
      ++mark;
    }
    const double vzValue = raw[kRawVZ].GetValue(i);
    if (vzValue != kAbsentValue && vzValue < 0) {
      for (distribution2* curve : {&x, &p, &vz}) NegateWherePresent(*curve, i);
      // X, P and VZ change sign at point i but BX at i + 1, so BX at point 0 never changes here
      // and the last point has no follower to change.
      if (i < last) NegateWherePresent(bx, i + 1);
    }
    if (turned)
      for (distribution2* curve : {&x, &y, &t, &p}) NegateWherePresent(*curve, i);
    const bool fieldPresent = Present(bx, i) && Present(by, i) && Present(bz, i);
    // The copy of BT made above only supplied the time axis; each value is replaced here. This
    // comes before smoothing, so BXYZ keeps the unsmoothed field.
    field[kFieldBXYZ]->PutValue(
        i, fieldPresent ? RootSumSquares4(bx.GetValue(i), by.GetValue(i), bz.GetValue(i), 0) : kAbsentValue);
  }
  if (!modify) return;

  distribution2* smoothed[] = {&bx, &by, &bz, field[kFieldBT].get(), &t, &p};
  // The curves are densified before the step is read from BX, since that one step sets the folding
  // width for all six.
  for (distribution2* curve : smoothed) curve->Densify();
  const double step = bx.GetStep();
  // Converts the smoothing from time units to grid steps: 1.0 with a step of 0.5 folds with sigma
  // 2. A zero smoothing or a step that is not positive skips the folding.
  const double sigma = step > 0 ? smoothing / step : 0;
  if (sigma > 0)
    for (distribution2* curve : smoothed) curve->FoldGaussian(0, curve->GetN(), sigma);
  constexpr int kDerivativeSources[] = {kFieldBX, kFieldBY, kFieldBZ, kFieldBT};
  for (int k = 0; k < 4; ++k) {
    distribution2& source = *field[kDerivativeSources[k]];
    // Starting from a copy gives the derivative the time points of its smoothed source, and points
    // skipped below keep their copied value.
    auto derivative = std::make_unique<distribution2>(source);
    derivative->SetName(kFieldTitles[kDerivatives[k]]);
    for (int i = 0; i <= source.GetN(); ++i)
      if (Present(source, i) && source.GetXAt(i) != kAbsentValue)
        derivative->PutValue(i, source.SplineValue(source.GetXAt(i), 1, false));
    field[kDerivatives[k]] = std::move(derivative);
  }
}

int MoterTraceData::ReadTraceFile(const std::string& path) {
  RegularFileStream file = OpenRegularFileStream(path, kRaysFileLimit);
  if (!file) return kTraceCannotOpen;
  char line[kTraceLinePiece + 1];
  int rays = 0, blocks = 0, points = 0, rotations = 0, maxPoints = 0, maxRotations = 0, previous = kAbsent;
  while (std::fgets(line, sizeof line, file.get()) != nullptr) {
    if (StartsWith(line, kBlockMark)) {
      ++blocks;
    } else if (StartsWith(line, kRotationMark)) {
      // Marks before the first ray are counted here too but ignored in the second pass, so the
      // maximum may be larger than needed, never too small.
      maxRotations = std::max(maxRotations, ++rotations);
    } else if (line[0] != '!') {
      int number = kAbsent;
      if (ReadIntToken(number, line) == nullptr) break;
      // The first data line always opens a ray, even if its number equals the starting value of
      // previous. Numbers 1, 1, 2, 1 make three rays.
      if (rays == 0 || number != previous) {
        ++rays;
        points = rotations = 0;
        previous = number;
      }
      maxPoints = std::max(maxPoints, ++points);
    }
  }
  if (rays == 0) return kTraceNoRay;
  // The stored contents are replaced only after this last error return, which is what keeps the
  // old data on failure.
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) return kTraceCannotRewind;

  // At least two, so that the points - 1 passed to each raw curve does not fall to 0.
  pointsPerRay_ = std::max(maxPoints, 2);
  maxRotations_ = maxRotations;
  rays_.clear();
  for (int i = 0; i < rays; ++i) rays_.push_back(std::make_unique<MOTER_TraceRay>(pointsPerRay_, maxRotations_));
  blocks_.assign(blocks, MOTER_block{});
  int ray = -1, point = 0, block = 0;
  std::size_t rotation = 0;
  while (std::fgets(line, sizeof line, file.get()) != nullptr) {
    if (StartsWith(line, kBlockMark)) {
      if (block < blocks) blocks_[block++] = ReadBlock(line + std::strlen(kBlockMark));
      continue;
    }
    if (StartsWith(line, kRotationMark)) {
      // point already counts the lines read, so it is the index of the next one: a mark after ten
      // points stores 10. The test on rotation + 1 protects the end marker.
      if (ray >= 0 && rotation + 1 < rays_[ray]->rotations.size()) rays_[ray]->rotations[rotation++] = point;
      continue;
    }
    if (line[0] == '!') continue;
    int number = kAbsent;
    const char* p = ReadIntToken(number, line);
    if (p == nullptr) break;
    if (ray < 0 || number != rays_[ray]->number) {
      // Stops if this pass meets more rays than were counted, which would index past rays_.
      if (++ray >= rays) break;
      rays_[ray]->number = number;
      point = 0;
      rotation = 0;
    }
    double values[kTraceValues];
    // Values missing at the end of a short line are stored as absent.
    std::fill(std::begin(values), std::end(values), kAbsentValue);
    for (double& value : values)
      if (p != nullptr) p = ReadDoubleToken(value, p);
    if (point < pointsPerRay_)
      for (int k = 0; k < kTraceValues; ++k)
        if (kColumnCurves[k] >= 0) rays_[ray]->raw[kColumnCurves[k]].PutValue(point, values[k]);
    ++point;
  }
  stale_ = true;
  return 1;
}

void MoterTraceData::ComputeDistributions(bool modify, double smoothing, const std::function<void(int, int)>& progress) {
  // New modify or smoothing values alone have no effect; MarkStale must be called first to get the
  // curves recomputed.
  if (!stale_) return;
  const int count = static_cast<int>(rays_.size());
  for (int i = 0; i < count; ++i) {
    rays_[i]->ComputeDerived(modify, smoothing);
    if (progress) progress(i + 1, count);
  }
  stale_ = false;
}

}  // namespace zefa
