#pragma once
// SeparatorPrintout: what a plain-text printout of the separator's control
// system says about its real setting (beam, RF, segment rigidities, target and
// wedge layers, slits), and its reader. The reader also leaves the measured
// quadrupole and sextupole values in the multipole drifts behind the stripper
// (BLOCK_Drift::MeasuredQuadField ...); nothing else of the line changes.
//
// Lines are found by markers; each search starts at the top of the file and
// stops at the first line holding its marker (exact substring), within a line
// limit. Lines are read as a 500-byte buffer reads them: 499 characters at most,
// the rest of a longer line counts as the next line.
//
// Units: energies MeV/u, RF MHz, rigidities Tm, layers mg/cm2 along the tilted
// path (thickness 0: the position is out), slit edges mm.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"

namespace zefa {

class BLOCK_Drift;

// The site texts of the printout and of the separator's example configuration.
struct PrintoutSiteLabels {
  const char* cyclotronMarker;
  std::array<const char*, 4> targetLabels;
  const char* wedgeLabel;
  const char* firstImageSlitBase;
  const char* secondImageSlitBaseA;
  const char* secondImageSlitBaseB;
  const char* focalPlaneSlitBase;
  // Second labels of the slit blocks "I1_slits", "I2_slits", "FP_slits".
  std::array<const char*, 3> slitBlockLabels;
};
inline constexpr PrintoutSiteLabels kPrintoutSite = {
    "(W840)",                               // the cyclotron that delivers the beam
    {"TGT1", "TGT2", "TGT3", "TGT4"},       // target positions
    "WDG1",                                 // wedge position
    "SL1_",                                 // first-image slits
    "SL2A_",                                // second-image slit element A
    "SL2B_",                                // second-image slit element B
    "SLFP",                                 // focal-plane slits
    {"Slits_I1", "Slits_I2", "Slits_FP"}};  // slit blocks of the example configuration

// Horizontal slit edges (mm).
struct SlitEdges {
  double left;
  double right;
};

inline constexpr int kPrintoutTitleLines = 3;
inline constexpr int kPrintoutTargetPositions = 4;
inline constexpr int kPrintoutDipoles = 4;

struct SeparatorPrintout {
  Cproj beam{18, 22, 18, 50, 1000, kEnA};
  std::array<Compound, kPrintoutTargetPositions> targetLayer{
      Compound(14, 0, kMgPerCm2Effective), Compound(14, 0, kMgPerCm2Effective), Compound(14, 0, kMgPerCm2Effective),
      Compound(14, 0, kMgPerCm2Effective)};
  Compound wedgeLayer{14, 0, kMgPerCm2Effective};
  double rfFrequency = -1;
  double segment0Energy = -1;
  std::array<double, kPrintoutDipoles> dipoleRigidity{-777, -777, -777, -777};
  SlitEdges firstImageSlit{-100, 100};
  SlitEdges secondImageSlit{-150, 150};
  SlitEdges focalPlaneSlit{-50, 50};
  int multipoleCount = 0;
  int quadFoundCount = 0;
  int sextFoundCount = 0;
  // The first lines of the printout, without their line end.
  std::array<std::string, kPrintoutTitleLines> titleLines;
};

// The lines of a printout and the marker search over them.
class PrintoutLines {
 public:
  explicit PrintoutLines(const std::string& text);

  // Index of the first of the first `limit` lines (all lines when limit < 0)
  // that holds the marker; -1 when none. `examined` gets the number of lines read.
  int Find(const std::string& marker, int limit, int* examined = nullptr) const;
  const std::string& Line(int index) const { return lines_[index]; }
  int Count() const { return static_cast<int>(lines_.size()); }

 private:
  std::vector<std::string> lines_;
};

// How a printout file was read: `read` false when it cannot be read; `fault`
// the reason a file that was read is no settings printout.
struct PrintoutReading {
  bool read = false;
  std::string fault;
};
// Reads the printout at `path` into `printout` (steps as its fields say) when
// the file is a settings printout; otherwise neither the record nor the
// multipole drifts change.
PrintoutReading ReadSeparatorPrintout(const std::string& path, SeparatorPrintout& printout);
// Fills the whole record and the multipole drifts from the lines.
void ReadSeparatorPrintout(const PrintoutLines& lines, SeparatorPrintout& printout);
// Fills the record without the multipole counts; the line is not touched.
void ReadPrintoutSettings(const PrintoutLines& lines, SeparatorPrintout& printout);

// The layer of the target or wedge label: out unless the label's line names an
// element and a thickness above 0.
Compound ReadPrintoutLayer(const PrintoutLines& lines, const std::string& label);
// The measured values of a multipole drift's label (kG; absent: kAbsentValue,
// factor 1); found: 0 no quadrupole line, 1 quadrupole only, 2 quadrupole and sextupole.
struct PrintoutMultipole {
  double quadField = kAbsentValue;
  double factor = 1.0;
  double sextField = kAbsentValue;
  int found = 0;
};
PrintoutMultipole ReadPrintoutMultipole(const PrintoutLines& lines, std::string quadLabel);
// Visits the enabled magnetic-multipole drifts behind the stripper.
void ForEachPrintoutMultipole(const std::function<void(BLOCK_Drift&)>& visit);
// Stores the block's measured values; returns their `found`.
int ReadPrintoutMultipole(const PrintoutLines& lines, BLOCK_Drift& block);
// The first multipole drift of the line whose measured field or factor is
// outside its range (foundation/quantity_ranges.h), as "its <label> ... is not
// <range>"; empty when none is.
std::string PrintoutMultipoleFault(const PrintoutLines& lines);

}  // namespace zefa
