#pragma once
// The "Choose a range to calculate" dialogs: how far down the chart a long
// region calculation goes. TLastZDlg (11460) asks for an abrasion-ablation
// cascade (or takes the fragment's cross section typed by hand), TLastZ_SR_Dlg
// (21460) for the secondary reactions in the target. Both answer "All nuclei"
// by themselves after gRangeAnswerDelayMs, and both take part in the series
// protocol of gAbrasionAblationRangeMode: the first question of a series
// (mode 2) answers the others (3 after Calculate, 0 after Cancel).

#include <QTimer>

#include "foundation/charge_state_setting.h"
#include "platform/system/user_channel.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kAbrasionAblationRangeDialog = 11460;
inline constexpr int kSecondaryReactionRangeDialog = 21460;

enum RangeDialogControl : int {
  kRangeAllNuclei = 11461,
  kRangeDownToZ = 11462,
  kRangeLeftMostIsotope = 11463,
  kRangeZCell = 11465,
  kRangeMechanismLabel = 11467,
  kRangeNucleusLabel = 11468,
  kRangeInputValue = 11469,
  kRangeCrossSectionCell = 21461,
  kRangeCalculate = 21462,
  kRangeNText = 21463,
};

// How long a range dialog waits for the user before it answers "All nuclei".
inline int gRangeAnswerDelayMs = 5000;

// What the two dialogs share: the choice radio buttons, the Z cell, the
// automatic answer and Cancel.
class RangeDialog : public Dialog {
  Q_OBJECT

 public:
  RangeDialog(QWidget* parent, int resourceId, int choiceCount);

 protected:
  void SetupWindow() override;
  void CmCancel() override;
  bool Command(int id) override;
  virtual void Calculate() = 0;

  int Choice() const { return choice_; }
  void SetChoice(int choice);
  // Starts the automatic answer after ms milliseconds.
  void StartTimer(int ms) { timer_.start(ms); }
  void StopTimer() { timer_.stop(); }
  // The Z typed: the run time's text-to-double conversion, truncated; false
  // (the user told) when it is below 1 or above the beam's Z.
  bool ReadZ(int& Z);
  // Answers once the dialog runs: Cancel when the abort request is set, else Calculate.
  void AnswerAtOnce();

 private:
  void TimerFired();

  QTimer timer_;
  int choiceCount_;
  int choice_ = 1;
};

// Resource 11460, for the abrasion-ablation run of mechanism *mechanism on the
// nucleus; a typed cross section writes -1 into *mechanism. Calculate sets
// gAbrasionAblationLastZ (and keeps a typed Z in gAbrasionAblationDefaultLastZ).
class TLastZDlg : public RangeDialog {
  Q_OBJECT

 public:
  TLastZDlg(QWidget* parent, const Celement& nucleus, int* mechanism, int resourceId = kAbrasionAblationRangeDialog);

 protected:
  void SetupWindow() override;
  // Enter acts on the cell that has the focus (Calculate or Input value); elsewhere it does nothing.
  void CmOk() override {}
  void Calculate() override;
  bool Command(int id) override;

 private:
  void InputValue();

  Celement nucleus_;
  int* mechanism_;
};

// Resource 21460 on the corner nucleus of a region, which Calculate overwrites
// with the lowest Z and N of the region to compute.
class TLastZ_SR_Dlg : public RangeDialog {
  Q_OBJECT

 public:
  TLastZ_SR_Dlg(QWidget* parent, Celement& nucleus, int resourceId = kSecondaryReactionRangeDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override { Calculate(); }
  void Calculate() override;

 private:
  Celement& nucleus_;
  int Z_ = 1;
  int N_ = 0;
};

// TLastZDlg over the active window for the fragment (Z, N) of a run of the kind.
RangeAnswer AskAbrasionAblationRange(int Z, int N, int kind);
// Registers TLastZ_SR_Dlg as dialog 21460.
void RegisterRangeDialogs();

}  // namespace zefa::ui
