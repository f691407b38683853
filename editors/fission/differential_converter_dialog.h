#pragma once
// TUtilDifCSDlg (resource 3901): the two-body reaction B(A, C)D of the
// LAB <-> CM converter of differential cross sections. The beam A, target B
// and fragment C are chosen by the user, the residual D follows from the
// conservation of Z and N (elastic scattering when the fragment is heavier
// than beam and target together); the fragment and residual excitations are
// typed. OK writes the four participants into the caller's kinematics and
// fills its tables; Quit leaves it as it was.
//
// RunDifferentialConverter: the main-window command 22901. It builds the
// kinematics from the beam, the target material's main element and the
// setting fragment, runs the dialog, and after OK opens the differential
// cross-section file dialog in its utility mode (modeless, its own copy).

#include <array>
#include <functional>

#include "foundation/projectile.h"
#include "platform/ui/dialog.h"

namespace zefa {
class ReactionCinematiqueDistribution;
}

namespace zefa::ui {

class T_DifCSFileDlg;

inline constexpr int kDifferentialConverterDialog = 3901;
// The main-window command that runs the converter.
inline constexpr int kCmDifferentialConverter = 22901;

enum DifferentialConverterControl : int {
  kConverterBeamButton = 8910,
  kConverterTargetButton = 8911,
  kConverterFragmentButton = 8913,
  kConverterResidualButton = 8914,
  kConverterNameFirst = 7320,          // 7320..7323: A, B, C, D
  kConverterMassExcessFirst = 7310,    // 7310..7313
  kConverterExcitationFirst = 8920,    // 8920..8923
  kConverterEnergyButton = 7330,
  kConverterEnergy = 7340,
  kConverterQValue = 7345,
};

// The participants in the dialog's order (offsets of the control rows).
inline constexpr int kBeamA = 0;
inline constexpr int kTargetB = 1;
inline constexpr int kFragmentC = 2;
inline constexpr int kResidualD = 3;

class TUtilDifCSDlg : public Dialog {
  Q_OBJECT

 public:
  // pickOnChart lets the user pick a nucleus on the chart into
  // gSelectedNucleus (true when one was picked); the beam dialog's table
  // button asks for it.
  TUtilDifCSDlg(QWidget* parent, ReactionCinematiqueDistribution& reaction, std::function<bool()> pickOnChart,
                int resourceId = kDifferentialConverterDialog);

  const Celement& Participant(int which) const;
  double Excitation(int which) const { return excitations_[which]; }
  double QValue() const { return q_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void ChooseBeam();
  // The choose-nucleus dialog on the target or the fragment.
  void ChooseNucleus(Celement& nucleus, const char* caption);
  void DeriveResidual();
  void ReadExcitation(int which);
  void Show();

  ReactionCinematiqueDistribution& reaction_;
  std::function<bool()> pickOnChart_;
  Cproj beam_;
  Celement target_, fragment_, residual_;
  std::array<double, 4> massExcess_{};
  std::array<double, 4> excitations_{};
  double q_ = 0;
};

// Command 22901; returns the modeless file dialog it opened, null when the
// reaction dialog was quit or the beam, target or setting fragment is missing.
T_DifCSFileDlg* RunDifferentialConverter(QWidget* parent, const std::function<bool()>& pickOnChart);

}  // namespace zefa::ui
