#pragma once
// What a command changes of the line, kept to be put back exactly.
//
// LineSettingKeep: what a calculation that tunes the line for one nucleus changes of it, kept
// when the guard is made and put back when it goes, on every way out (unless the
// changes are kept): the target and stripper materials to the last bit, the
// setting fragment, the options' charge-state table, and every optical block's
// field, setting charge state and derived optics, as found, not derived anew.
// The guard keeps its own copies, so the scans inside it may use the blocks'
// own field slots.

#include <cstdint>
#include <memory>
#include <vector>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "beamline/line_copy.h"
#include "beamline/optical_block.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"

namespace zefa {

class LineSettingKeep {
 public:
  LineSettingKeep();
  ~LineSettingKeep();
  LineSettingKeep(const LineSettingKeep&) = delete;
  LineSettingKeep& operator=(const LineSettingKeep&) = delete;

  // The line stays as it is when the guard goes.
  void KeepChanges() { kept_ = false; }

 private:
  struct OpticSetting {
    BLOCK_Optic* block;
    std::unique_ptr<FieldSetting> field;
    int chargeChange;
    DerivedOptics optics;
  };

  Compound target_;
  Compound stripper_;
  Creglage setting_;
  std::vector<int> electrons_;
  std::vector<OpticSetting> optics_;
  OPTICAL_MATRIX total_;
  uint8_t opticsChanged_;
  bool kept_ = true;
};

// LineEditKeep: what a command that rebuilds or rewrites the line behind the stripper changes
// (a TRANSPORT deck, the reverse configuration, an applied settings printout),
// kept to be put back exactly when the line it made is refused: the blocks
// behind the stripper as copies (with their identities, settings and derived
// optics), the target and stripper layers to the last bit, the beam with its
// phase space and offset, the setting fragment, the charge-state mode and the
// main mechanism.
class LineEditKeep {
 public:
  LineEditKeep();
  LineEditKeep(const LineEditKeep&) = delete;
  LineEditKeep& operator=(const LineEditKeep&) = delete;

  // Puts the kept line and values back; the blocks behind the stripper are replaced.
  void Restore();

 private:
  LineCopy line_;
  Cproj projectile_;
  Creglage setting_;
  BEAM beam_;
  BeamOffset beamOffset_;
  int chargeStateMode_;
  int mainMechanism_;
  OPTICAL_MATRIX total_;
  uint8_t opticsChanged_;
};

}  // namespace zefa
