#pragma once
// How the program was started: the file named on the command line, and the
// start mode its extension gives, which decides what start-up opens.

#include <string>
#include <string_view>

namespace zefa {

enum StartMode : int {
  kStartPlain = 0,            // no file named
  kStartDocument = 1,         // ".zpp": opened as an experiment document
  kStartConfiguration = 2,    // ".zcn": loaded as a configuration
  kStartRayIntersections = 3, // ".motsec": ray-tracing intersections shown
  kStartRayTraces = 4,        // ".motrace": ray-tracing traces shown
  kStartOtherFile = 5,        // any other extension, or one too long: nothing opened
};

// The first command-line argument, empty when there is none, and its start mode.
inline std::string gStartFile;
inline int gStartMode = kStartPlain;

// The start mode of a start file (extensions compare without regard to letter
// case); kStartPlain for an empty name.
int StartModeOf(std::string_view startFile);

// Sets gStartFile and gStartMode from the program's arguments (argv[0] is the program).
void ReadCommandLine(int argc, const char* const* argv);

inline bool IsRayTracingMode(int mode) { return mode == kStartRayIntersections || mode == kStartRayTraces; }

}  // namespace zefa
