#pragma once
// The batch rate calculation: for the present beam, or for every beam of a
// beam-list file, the rate and transmission of every existing nucleus in a
// rectangle of the chart, optionally after the optimum target, the best
// charge-state combination and the tuning of the spectrometer for it. One
// comma-separated results file per beam and one log for the whole run, all in
// the batch results folder. The line each nucleus found is put back after it,
// whatever its scans and tunes changed, and the model after the run; the
// registry is left empty. Escape stops the run after the current step.

#include <istream>
#include <string>

namespace zefa {

class Creglage;
class Celement;

inline constexpr int kCmBatchRateCalculation = 7017;

// The settings the batch dialog edits; they persist until the program ends.
struct BatchSettings {
  int Zmin = 0;  // 0: never set
  int Nmin = 0;
  int Zmax = 0;
  int Nmax = 0;
  int optimumTarget = 0;
  int chargeStates = 0;
  int wedgeAngle = 0;  // not acted on by the run
  int tune = 1;
  int rate = 1;
  int brhoLimitOn = 0;
  int beamCount = 0;
  int currentBeam = 1;  // 1 the present beam and this rectangle, 0 the beam-list file
};
inline BatchSettings gBatchSettings;
// Upper rigidity (Tm) of the first field element while "brhoLimitOn".
inline double gBatchBrhoLimit = 10.0;

// One beam of the run.
struct BLF_line {
  int A = 0;
  int Z = 0;
  int targetAtoms = 0;
  int targetZ = 0;
  double energy = 0;     // MeV/u
  double intensity = 0;  // in the unit below
  double thickness = 0;  // target, mass thickness
  int unit = 0;          // 0 enA, 1 pnA, 2 pps, 3 kW
  int mechanism = 0;
  std::string file;      // results file, a plain name inside the batch results folder
};

inline constexpr std::size_t kBeamListLineLength = 509;
inline constexpr std::size_t kBeamListFileNameLength = 100;

// The answer of ReadBeamListLine for a complete line with a value out of range.
inline constexpr int kBeamListValueOutOfRange = -13;

// Reads the next line of a beam list: 1 a complete line, 0 a comment ('!' or
// ';' first) or blank line, -1 the end of the list, -3..-11 the first missing
// number (A, Z, energy, intensity, unit, atoms, target Z, thickness,
// mechanism), -12 a missing or over-long file name, kBeamListValueOutOfRange
// a value out of range (a word reads as -777). In range: 1 <= Z <= A on the
// chart, energy and thickness finite and above 0, intensity finite and not
// negative, unit 0..3, atoms at least 1, target Z an element, a known mechanism.
int ReadBeamListLine(std::istream& list, BLF_line& line);

// A name without folder parts: not empty, no '/' or '\\', not "." or "..".
bool IsPlainFileName(const std::string& name);

// The rectangle of one beam, corners included.
struct BatchRectangle {
  int Zmin = 0;
  int Zmax = 0;
  int Nmin = 0;
  int Nmax = 0;
};
// The settings' rectangle on first use: Z 1..Z + s, N 0..N + s of the beam,
// s = 2 when projectile fragmentation is active.
void InitBatchRectangle(BatchSettings& settings);
// The present beam's rectangle from the settings (each pair ordered) or, in
// list mode, the one of the beam from the list.
BatchRectangle BatchRectangleFor(const BatchSettings& settings);

// "it remains %02d:%02d:%02d" for the count-th of total nuclei after elapsed seconds.
std::string RemainingTimeText(int total, int count, double elapsedSeconds);

// The column header and units lines of the results and log files.
extern const char* const kBatchHeaderLine;
extern const char* const kBatchUnitsLine;

// What the run asks of the program: the settings dialog and the calculation
// steps (the defaults run the engine's), the results window and the clock.
class BatchHost {
 public:
  virtual ~BatchHost() = default;
  // The batch dialog on the settings and the Brho limit; it sets the beam
  // count (in list mode the number of complete lines it found).
  virtual void RunSettingsDialog(BatchSettings& settings, double& brhoLimit) = 0;
  // The optimum target for gSettingNucleus: the thickness in the target's
  // mass-thickness unit, or below 0 when none was found.
  virtual double OptimumTargetThickness(double brhoLimit, bool limitOn, bool chargeStates);
  // The charge-state search for the nucleus: positive when a combination transmits.
  virtual double OptimizeCharges(Creglage& nucleus);
  virtual int TuneDipoles();
  // The rate driver on gSelectedNucleus.
  virtual void CalculateNucleusRate();
  // The secondary reactions of the rectangle; false stops the run.
  virtual bool PrepareSecondaryReactions(const Celement& lower, const Celement& upper);
  virtual void ResetCalculation() = 0;
  // Closes the previous results window and shows the file.
  virtual void ShowResultsFile(const std::string& path) = 0;
  virtual double Seconds();
};

// The command. documentFile: the document's name, "" while unnamed.
void CmBatchRateCalculation(BatchHost& host, const std::string& documentFile);

}  // namespace zefa
