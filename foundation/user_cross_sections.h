#pragma once
// The store of user cross sections. Its entries and file operations are not
// here yet; the options file keeps its four switches.

namespace zefa {

class CSfile {
 public:
  int replaceExisting = 1;    // an entry read replaces the stored one (0: updated in place)
  int storeInExperiment = 1;  // entries saved inside the experiment file (0: in the attached file)
  int showInPlots = 0;        // cross-section plots show the user cross sections
  int showChi2 = 0;           // the plots show the chi-square against the calculated ones
};

inline CSfile* gUserCrossSections = nullptr;

}  // namespace zefa
