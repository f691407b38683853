#pragma once
// Detector-resolution and thickness-defect defaults given to every new layer of matter.

namespace zefa {

struct ResolutionDefaults {
  int defectUnit = 1;            // defect unit flag as stored ("Material defect procent or micron")
  double defectPercent = 0.1;    // "Material defect value procent"
  double defectMicrons = 1.0;    // "Material defect value micron"
  int energyUnit = 1;            // energy-resolution unit flag ("Energy procent or MeV")
  double energyPercent = 0.1;    // "Energy value procent"
  double energyMeV = 0.2;        // "Energy value MeV"
  double timeResolution = 0.1;   // ns, "Time Resolution"
  double xResolution = 0.2;      // mm, "Xspace Resolution"
  double yResolution = 0.2;      // mm, "Yspace Resolution"
};

extern ResolutionDefaults gResolutionDefaults;

}  // namespace zefa
