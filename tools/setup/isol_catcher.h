#pragma once
// The catcher utility's set-up: flight path, layers, production target and
// catcher cylinder, beam and fragment, and the excitation function read from a
// ".zexf" text file (projectile energy in MeV/u, cross section in mb).

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "beamline/beam.h"
#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "foundation/projectile.h"
#include "numerics/distribution2.h"

namespace zefa {

inline constexpr int kIsolLayerCount = 6;
// Place and plot modes of the record.
inline constexpr int kIsolPlaceCount = 3;
inline constexpr int kIsolPlotCount = 5;

// Result codes of the excitation file besides a row count.
inline constexpr int kExcitationOpenError = -1;
inline constexpr int kExcitationReadError = -2;
inline constexpr int kExcitationWrongData = -3;
inline constexpr int kExcitationTooFewRows = -4;

// The text shown for a negative code.
std::string ExcitationCodeText(int code);

enum class ExcitationPass { kCount, kFill };

// Reads the data rows of the file: comment lines start with '!' or ';', a data
// line holds the energy (finite, above 0) and the cross section (finite, not
// below 0), anything after is ignored. The count pass gives the number of rows
// or a negative code; the fill pass also sets point i of the table from row i
// (rows past its last point are skipped). A row that breaks its checks gives
// kExcitationWrongData and `fault` names the file, the line and the field.
int ReadExcitationRows(ExcitationPass pass, const std::string& path, distribution2* table = nullptr,
                       std::string* fault = nullptr);

class o_isol_catcher {
 public:
  o_isol_catcher();
  o_isol_catcher(const o_isol_catcher& other) : o_isol_catcher() { Assign(other); }
  o_isol_catcher& operator=(const o_isol_catcher& other) { Assign(other); return *this; }

  void Assign(const o_isol_catcher& other);
  // Stores the name (none clears it) and drops any table; 1 with a name, 0 without.
  int SetExcitationFileName(const std::optional<std::string>& name);
  // Loads the table from the stored name, taken inside the cross-section
  // folder when relative; 1 or a negative code (no table then, and `fault`
  // names the line of wrong data).
  int LoadExcitationFunction(std::string* fault = nullptr);

  const std::optional<std::string>& ExcitationFileName() const { return excitationFile_; }
  // The name made absolute against the cross-section folder; empty without a name.
  std::string ExcitationFilePath() const;
  int ExcitationRows() const { return excitationRows_; }
  const distribution2* ExcitationFunction() const { return excitation_.get(); }

  double sourceToTarget = 20;   // mm
  double targetToCatcher = 30;  // mm
  double targetRadius = 20;     // mm
  double catcherRadius1 = 25;   // mm, entrance face
  double catcherRadius2 = 30;   // mm, exit face
  Cproj projectile;
  Celement fragment;
  Compound target;
  Compound catcher;
  BEAM emittance;  // sigmas X, T, Y, P, L, D (mm, mrad, %)
  int place = 1;   // 0 reaction place, 1 fragment stops, 2 projectile stops
  int plot = 0;    // 0 Z-R(XY), 1 Z-R(XYZ), 2 Z-X, 3 Z-Y, 4 X-Y
  double minimumSize = 1;  // mm
  std::array<Compound, kIsolLayerCount> layers;  // 1-3 before the target, 4-6 after it
  std::array<int, kIsolLayerCount> layerUsed{};
  int reaction = 0;            // 0 fragmentation, 1 fusion residue
  int crossSectionSource = 0;  // 0 built-in model, 1 excitation file

 private:
  void DropExcitationFunction();

  std::optional<std::string> excitationFile_;
  int excitationRows_ = 0;
  std::unique_ptr<distribution2> excitation_;
};

}  // namespace zefa
