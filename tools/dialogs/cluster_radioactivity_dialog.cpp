/*
 * Feeds ClusterDecayView with the edited parent, its excitation energy, the cluster and the radius
 * option. The excitation and the cluster are held in the dialog, while the base class edits radius
 * and width code directly in gOptions through the two pointer methods. A change of the inputs ends
 * in Refresh, and CmOk is where the chosen cluster reaches the options.
 */
#include "tools/dialogs/cluster_radioactivity_dialog.h"

#include "foundation/quantity_ranges.h"
#include "platform/ui/command_ids.h"
#include "settings/program_options.h"
#include "settings/setting_controls.h"

namespace zefa::ui {

namespace {

constexpr int kClusterChooserMode = 10;  // without the table button
static_assert(kMaxChooseZ == kMostChosenZ && kMaxChooseA == kMostChosenA);
constexpr int kClusterExcitationTextLimit = 15;

}  // namespace

// saved_ takes the options before any edit so that RestoreOptions can put them back. The cluster
// is built from Z and N, hence A minus Z: Z 6 and A 12 give N 6.
TClusterRADlg::TClusterRADlg(QWidget* parent, Celement& nucleus)
    : TDecayCalculatorDlg(parent, nucleus, kClusterRadioactivityDialog),
      saved_{gOptions->ClusterEmissionCode, gOptions->ClusterEmissionRadius, gOptions->ZCluster, gOptions->ACluster},
      cluster_(gOptions->ZCluster, gOptions->ACluster - gOptions->ZCluster) {
  SetNumberField(kExcitationEdit, "Excitation energy", InUnit(kAnyNumber, "MeV"));
  SetTextLimit(kExcitationEdit, kClusterExcitationTextLimit);
  OnChange(kExcitationEdit, [this] { ExcitationTyped(); });
  OnCommand(kChooseClusterButton, [this] { ChooseCluster(); });
}

double* TClusterRADlg::RadiusOption() { return &gOptions->ClusterEmissionRadius; }
int* TClusterRADlg::WidthCodeOption() { return &gOptions->ClusterEmissionCode; }

void TClusterRADlg::RestoreOptions() {
  ProgramOptions& o = *gOptions;
  o.ClusterEmissionCode = saved_.code;
  o.ClusterEmissionRadius = saved_.radius;
  o.ZCluster = saved_.Z;
  o.ACluster = saved_.A;
}

void TClusterRADlg::FillControls() {
  excitation_ = 0;
  // Keeps the "0" written here from running ExcitationTyped as if the user had typed it.
  auto quiet = SuspendNotifications();
  SetText(kExcitationEdit, "0");
}

void TClusterRADlg::ExcitationTyped() {
  if (!IsReady()) return;
  const std::optional<double> typed = FieldNumber(kExcitationEdit);
  if (!typed) return;
  excitation_ = *typed;
  Refresh();
}

void TClusterRADlg::ChooseCluster() {
  if (!IsReady()) return;
  if (TCNSDlg(this, cluster_, "Cluster", kClusterChooserMode, nullptr, false, kChooseNucleusDialog).Execute() == kIdOk)
    Refresh();
}

void TClusterRADlg::Refresh() {
  if (IsReady()) ShowView(ClusterDecayView(edited_, excitation_, cluster_, gOptions->ClusterEmissionRadius));
}

void TClusterRADlg::CmOk() {
  // The cluster must be in the options before the base CmOk runs, since that may write the
  // settings file.
  gOptions->ZCluster = cluster_.GetZ();
  gOptions->ACluster = cluster_.GetA();
  Send(gMainWindowTarget, kCmClearCalculations);
  TDecayCalculatorDlg::CmOk();
}

}  // namespace zefa::ui
