#pragma once
// T_DifCSFileDlg (resource 17488, "Differential cross section file"): the
// angular distribution of a two-body reaction product, dCS/dOmega in the
// centre of mass read from a file, with its integral, the excitation
// energies of both products (editable) and its plots in the centre-of-mass
// and laboratory systems. In-reaction mode works on a copy of the caller's
// differential and OK writes it back; utility mode is a viewer (no OK, Cancel
// reads "Quit").

#include <functional>
#include <memory>
#include <string>

#include "foundation/differential_cross_section.h"
#include "platform/ui/dialog.h"
#include "reactions/two_body_tables.h"
#include "tools/calculators/kinematics_plot_curves.h"

namespace zefa {
class TGraph;
class distribution;
}

namespace zefa::ui {

// The two-dimensional fragment plot of the reaction's products with the
// user's dCS/dTheta in the centre of mass; set at start-up by the calculators.
inline std::function<void(QWidget*, const ReactionCinematiqueDistribution&, distribution*)> gTwoBodyFragmentPlot;
// The reaction kinematics plot of the kinematics calculator; set at start-up by the calculators.
inline std::function<void(QWidget*, const ReactionKinematicsRequest&)> gReactionKinematicsPlot;

inline constexpr int kDifferentialCrossSectionDialog = 17488;

enum DifferentialDialogMode : int { kDifferentialInReaction = 0, kDifferentialUtility = 1 };

enum DifferentialCrossSectionControl : int {
  kDifReaction = 17306,
  kDifLoad = 17481,
  kDifView = 17482,
  kDifClear = 17495,
  kDifFileName = 17483,
  kDifDataRows = 17486,
  kDifCommentRows = 17394,
  kDifTotalRows = 17393,
  kDifFragmentLabel = 17308,
  kDifResidueLabel = 17309,
  kDifFragmentExcitation = 17310,
  kDifResidueExcitation = 17311,
  kDifIntegral = 17301,
  kDifPlots = 17302,
  kDifKinematicsPlots = 17307,
  kDifMonteCarlo = 17312,
};

class T_DifCSFileDlg : public Dialog {
  Q_OBJECT

 public:
  // differential may be null (a new table); the kinematics is copied.
  T_DifCSFileDlg(QWidget* parent, DifCcross* differential, const ReactionCinematiqueDistribution& kinematics,
                 int mode, int resourceId = kDifferentialCrossSectionDialog);

  const DifCcross& Differential() const { return own_; }
  const ReactionCinematiqueDistribution& Kinematics() const { return kinematics_; }
  // The four-panel plot; null while the integral is not positive.
  TGraph* PlotDifferential();
  // The reaction of the kinematics with the edited excitations, on the target
  // block's material, as the reaction kinematics plot takes it.
  ReactionKinematicsRequest KinematicsRequest();

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void Refresh();
  void Load();
  void View();
  void Clear();
  // Takes the two excitation cells into the kinematics and the table.
  void ApplyExcitations();

  DifCcross own_;
  DifCcross* caller_;
  ReactionCinematiqueDistribution kinematics_;
  double savedFragmentExcitation_;
  double savedResidueExcitation_;
  int mode_;
  std::string path_;
  bool loaded_ = false;
  int dataRows_ = -1, commentRows_ = -1, totalRows_ = -1;
};

}  // namespace zefa::ui
