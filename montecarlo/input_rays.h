#pragma once
// The input rays file: one ion per line, as emitted from the target, for the
// Monte Carlo source "Ions rays after target". Columns (separated by blanks,
// tabs and "(),[]{|}"): Z, N, q, x (mm), sigma x, x' (mrad), sigma x', y (mm),
// sigma y, y' (mrad), sigma y', E (MeV/u), then optionally sigma E, the start
// time t (ns) and sigma t. A sigma of 0 means no spread. A line is a ray when
// 1 <= Z <= 200, 0 <= N <= 500, 1 <= q <= 200, E > 0, every sigma >= 0 or
// -777 (empty, no spread), the positions and angles are numbers and each of
// the columns Z .. E is followed by a separator. Lines starting with '!' or
// ';' are comments, every other line is skipped. Lines end at LF or CR.

#include <cstdio>
#include <string>

namespace zefa {

struct MC_InputRay {
  int Z = 16;
  int N = 16;
  int q = 16;
  double x = 0, sigmaX = 0;            // mm
  double xAngle = 0, sigmaXAngle = 0;  // mrad
  double y = 0, sigmaY = 0;            // mm
  double yAngle = 0, sigmaYAngle = 0;  // mrad
  double energy = 10, sigmaEnergy = 0;  // MeV/u
  double time = 0, sigmaTime = 0;       // ns
};

// The counts of the last check or reading; -1 while unknown.
struct InputRayCounters {
  int comments = -1;
  int rays = -1;
  int lines = -1;
  // The file, line and column of the first line, neither blank nor a
  // comment, that is no ray; empty when there is none.
  std::string fault;
};
inline InputRayCounters gInputRayCounters;

// The number of rays of the accepted input file (path table entry 80).
inline int gInputRayCount = 0;

// The accepted input file is followed where every command and every Monte
// Carlo slice begins (FollowTableFiles): when its contents changed on disk its
// rays are counted again and the change is counted, so that the runs reading
// it are prepared again and read it from its first ray.
// The changes of the accepted file's contents found so far.
unsigned InputRaysChanges();

// Results of ReadNextInputRay.
inline constexpr int kInputRayRead = 1;
inline constexpr int kInputRaysEnd = -910;
inline constexpr int kInputRaysNoFile = -912;
inline constexpr int kInputRaysRewindFailed = -913;

// Counts the rays of the file and sets the three counters; -1 when the file
// cannot be opened (no message).
int CountInputRays(const std::string& path);

// Reads the next ray of the open file into the record: 1, or -912 without a
// file, -910 at the end of the file without recycle, -913 when rewinding
// failed. With recycle the file is rewound at its end; a file without a
// single ray then ends with -910 too. The optional columns are read in turn
// while the previous one is followed by a separator; an empty sigma E reads
// -777; a column not read keeps the record's value. Comments passed on the
// way are counted.
int ReadNextInputRay(std::FILE* file, MC_InputRay& ray, bool recycle);

}  // namespace zefa
