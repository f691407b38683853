#pragma once
// TClusterRADlg (resource 1062): the emission of a light cluster (12C unless
// chosen otherwise) from a parent nucleus, optionally excited: the residue,
// Q and its excess over the Coulomb barrier, and log10 of the half-life from
// the barrier penetration at l = 0. Code and Radius act at once; OK stores
// the cluster.

#include "tools/dialogs/decay_calculator_dialog.h"

namespace zefa::ui {

enum ClusterCalculatorControl : int {
  kExcitationEdit = 7962,
  kChooseClusterButton = 7952,
};

class TClusterRADlg : public TDecayCalculatorDlg {
  Q_OBJECT

 public:
  TClusterRADlg(QWidget* parent, Celement& nucleus);

  const Celement& Cluster() const { return cluster_; }

 protected:
  void RestoreOptions() override;
  void FillControls() override;
  void Refresh() override;
  void CmOk() override;
  double* RadiusOption() override;
  int* WidthCodeOption() override;

 private:
  struct Saved {
    int code;
    double radius;
    int Z, A;
  };

  void ExcitationTyped();
  void ChooseCluster();

  Saved saved_;
  Celement cluster_;
  double excitation_ = 0;
};

}  // namespace zefa::ui
