#pragma once
// TGateDlg (resource 1057): edits one Monte Carlo gate, its condition, the
// quantity it tests (at a block, or between a start and a stop block) and its
// two limits. The edits go to a copy, which OK gives to the gate; Cancel
// leaves the gate as the validation on opening left it. Whether the gate is
// in use is the Monte Carlo dialog's business.

#include "app/monte_carlo_axis.h"
#include "montecarlo/monte_carlo_gate.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

enum McGateControl : int {
  kGateConditionFirst = 8341,  // .. 8343: absent, AND, NOT
  kGateChoiceFirst = 8106,     // .. 8125
  kGateBlockLabel = 8102,
  kGateBlockList = 8103,
  kGateVelocityList = 8126,
  kGateIonList = 8127,
  kGateStartList = 8131,
  kGateStopList = 8132,
  kGateRfCheck = 8245,
  kGateLowCell = 8350,
  kGateHighCell = 8351,
};

class TGateDlg : public Dialog {
  Q_OBJECT

 public:
  // Validates the gate against the line before copying it.
  TGateDlg(QWidget* parent, o_gate& gate);

  // The gate as edited so far.
  const o_gate& Edited() const { return copy_; }

 protected:
  void SetupWindow() override;
  // Refuses a start block equal to the stop block; stores the lists and the
  // limits (the smaller one low) in the gate.
  void CmOk() override;

 private:
  void EvParameter(int choice);
  void EvCondition(int condition);
  void EvRfSignal();
  void UpdateControls();

  o_gate& gate_;
  o_gate copy_;
  McParameterChoice choice_;
  McLineBlocks blocks_;
};

}  // namespace zefa::ui
