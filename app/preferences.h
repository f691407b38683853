#pragma once
// What the Preferences dialog edits and what its OK does with it: the choices
// are read from the options record and the program globals, edited, and
// stored back, naming the refresh commands the main window must get.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/quantity_ranges.h"

namespace zefa {

// Point counts the three point-count choices offer.
inline constexpr std::array<int, 7> kPreferencePointCounts = {16, 32, 64, 128, 256, 512, 1024};
static_assert(kPreferencePointCounts.back() == kPointCountRange.hi, "the most points the documents take");
// Threshold values not above this are stored as it.
inline constexpr double kMinDisplayThreshold = 1e-30;

struct PreferenceChoices {
  int workInRoot = 0;
  std::string startConfigFile;
  std::string startOptionsFile;
  int display1 = 0;
  int display2 = 0;
  int animation3D = 0;
  int navigation = 0;
  int scheme = 0;
  int sound = 0;
  int angleTargetStripper = 0;
  int showTime = 0;
  int aaShowOnce = 0;
  int distributionDebug = 0;  // the debug log of the distributions
  int aaShow = 0;
  int checkFiles = 0;  // the configuration and options files a document names
  int showFit = 0;
  std::string threshold;  // as typed
  int crossSectionFitFile = 0;
  int cutEdgeEffect = 0;
  int brhoChoice = 0;  // BrhoMaxMeanLeftRight for fission mechanisms, else BrhoMaxMean
  int primaryBeamScatter = 0;
  int chargeStateMode = 0;
  int simplePoints = 0;
  int chargeStatePoints = 0;
  int wedgePoints = 0;
  bool makeDefault = false;
};

// The main mechanism is one of the fission mechanisms (2 to 7).
bool FissionMechanismChosen();
// The choices as the program holds them now.
PreferenceChoices CurrentPreferences();

// The entry of kPreferencePointCounts a current count selects: the first not
// smaller, else the default entry.
int PointCountChoice(int count, int defaultCount);
// The threshold of the typed text (at most 15 characters read; not a number reads as 0).
double ParseThreshold(std::string_view text);
// A chosen file inside the folder is kept without the folder (compared
// ignoring letter case); any other stays as it is.
std::string NameInFolder(const std::string& path, const std::string& folder);

// Stores the choices (a changed work folder is announced as taking effect at
// the next start) and writes the program settings file. Returns the commands
// for the main window, in the order they are sent.
std::vector<int> ApplyPreferences(const PreferenceChoices& choices);

}  // namespace zefa
