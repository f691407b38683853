#pragma once
// TMCFisInfDlg (resource 10601): the two-body kinematics the Monte Carlo uses
// for a fragment of fission or of a two-body reaction: the fissile nucleus (or
// the projectile), the primary fragment C* and its residual D* with their
// excitations, the final fragment C, its largest laboratory angle and energy
// range, the fissile nucleus's energy and the cross section. It shows the
// values it was given, modeless; Close (id 1) closes it.

#include "montecarlo/conjugate_fragment.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kFragmentInformationDialog = 10601;

enum FragmentInformationControl : int {
  kFisParentLabel = 19651,
  kFisParentText = 10605,
  kFisParentExcitation = 19640,
  kFisFragmentText = 29606,
  kFisFragmentExcitation = 10691,
  kFisResidualText = 10694,
  kFisResidualExcitation = 10692,
  kFisFinalFragmentText = 29607,
  kFisMaxLabAngle = 19641,
  kFisEnergyMax = 19642,
  kFisEnergyMin = 19643,
  kFisParentEnergyLabel = 19650,
  kFisParentEnergy = 19644,
  kFisCrossSection = 19645,
  kFisLowCrossSectionPicture = 19648,
};

// Cross sections (mb) below this show the warning picture.
inline constexpr double kFisLowCrossSection = 1e-80;

class TMCFisInfDlg : public Dialog {
  Q_OBJECT

 public:
  TMCFisInfDlg(QWidget* parent, const ConjugateFragmentValues& values, int resourceId = kFragmentInformationDialog);

 protected:
  void SetupWindow() override;

 private:
  ConjugateFragmentValues values_;
};

}  // namespace zefa::ui
