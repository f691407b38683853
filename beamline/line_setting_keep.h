#pragma once
// What a calculation that tunes the line for one nucleus changes of it, kept
// when the guard is made and put back when it goes, on every way out: the
// target and stripper materials to the last bit, the setting fragment, the
// options' charge-state table, and every optical block's field and setting
// charge state; the optics are then recalculated (unless the changes are
// kept). The guard keeps its own
// copies, so the scans inside it may use the blocks' own field slots.

#include <memory>
#include <vector>

#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"

namespace zefa {

class BLOCK_Optic;
struct FieldSetting;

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
  };

  Compound target_;
  Compound stripper_;
  Creglage setting_;
  std::vector<int> electrons_;
  std::vector<OpticSetting> optics_;
  bool kept_ = true;
};

}  // namespace zefa
