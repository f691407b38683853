/*
 * Edits the global secondary target options through a working copy made of the controls and the
 * two corner nuclei. The constructor loads the corners and connects the commands, SetupWindow
 * shows the stored values, and the preset buttons change only what is shown. Nothing reaches
 * gSecondaryTargetOptions before CmOk, which reads everything back from the controls and from
 * Rectangle.
 */
#include "editors/fission/production_in_matter_dialog.h"

#include <algorithm>

#include "beamline/line_calculations.h"
#include "platform/ui/cell_numbers.h"
#include "editors/fission/refresh_commands.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/secondary_target_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

constexpr int kStatisticsDialog = 8752;
constexpr const char* kCornerCaptions[2] = {"first corner => %s", "second corner => %s"};

// More matter blocks than the target alone.
bool SeveralMatterBlocks() { return MatterIndexOf(nullptr) > 1; }

}  // namespace

TSecondaryTargetDlg::TSecondaryTargetDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  const NucleusRange& r = gSecondaryTargetOptions.daughterRange;
  corners_[0] = Creglage(r.firstZ, r.firstN);
  corners_[1] = Creglage(r.lastZ, r.lastN);
  // The method radios have consecutive ids from kPimMethodFirst, so the method number is the
  // offset: 12533 is method 2. Method and ShowSettings rely on the same layout.
  for (int i = 0; i < kPimMethodCount; ++i) OnCommand(kPimMethodFirst + i, [this] { MethodChanged(); });
  OnCommand(kPimFirstCorner, [this] { ChooseCorner(0); });
  OnCommand(kPimSecondCorner, [this] { ChooseCorner(1); });
  OnCommand(kPimAccurate, [this] {
    // The accurate preset also widens the rectangle to run from Z=1, N=0 up to the projectile.
    // Without a projectile the second corner stays as it was.
    ShowSettings(16, true, kDistributionMethod);
    corners_[0] = Creglage(1, 0);
    if (gProjectile) corners_[1] = Creglage(*gProjectile);
    ShowRectangle();
  });
  // The fast preset leaves the corners and the threshold alone.
  OnCommand(kPimFast, [this] { ShowSettings(8, false, kGaussianMethod); });
  SetNumberField(kPimThreshold, "Threshold", InUnit(kAnyNumber, "pps"));
  OnCommand(kPimStatistics, [this] {
    if (gSelectedNucleus) RunRegisteredDialog(kStatisticsDialog, this, *gSelectedNucleus);
  });
}

void TSecondaryTargetDlg::SetupWindow() {
  const SecondaryTargetOptions& o = gSecondaryTargetOptions;
  ShowSettings(o.points, o.tertiary != 0, o.method);
  SetText(kPimThreshold, TidyNumber("%.3g", o.threshold));
  ShowRectangle();
  EnableControl(kPimStatistics, SeveralMatterBlocks());
  SetChecked(kPimMakeDefault, false);
  SetReady(true);
}

void TSecondaryTargetDlg::ShowSettings(int points, bool reuse, int method) {
  // Any number of points other than 8 is shown as 16, which is then what OK stores.
  SetChecked(points == 8 ? kPimPoints8 : kPimPoints16);
  SetChecked(reuse ? kPimReuseYes : kPimReuseNo);
  // An out-of-range method is brought to the nearest radio, so 7 would check the third one.
  SetChecked(kPimMethodFirst + std::clamp(method, 0, kPimMethodCount - 1));
  MethodChanged();
}

// The corners may be chosen in either order, or even crosswise: Z=20, N=30 with Z=10, N=40 gives Z
// 10 to 20 and N 30 to 40.
NucleusRange TSecondaryTargetDlg::Rectangle() const {
  const Creglage& a = corners_[0];
  const Creglage& b = corners_[1];
  return NucleusRange(std::min(a.GetZ(), b.GetZ()), std::min(a.GetN(), b.GetN()), std::max(a.GetZ(), b.GetZ()),
                      std::max(a.GetN(), b.GetN()));
}

int TSecondaryTargetDlg::Method() const {
  for (int i = 0; i < kPimMethodCount; ++i)
    if (IsChecked(kPimMethodFirst + i)) return i;
  return kDistributionMethod;
}

// The Gaussian method disables the choice of points, but the checked radio keeps its state and
// CmOk still stores it.
void TSecondaryTargetDlg::MethodChanged() {
  const bool distributions = Method() != kGaussianMethod;
  EnableControl(kPimPoints16, distributions);
  EnableControl(kPimPoints8, distributions);
}

void TSecondaryTargetDlg::ShowRectangle() {
  // The corner buttons have adjacent ids, 12560 and 12561, in the order of corners_ and of the
  // captions.
  for (int i = 0; i < 2; ++i) SetText(kPimFirstCorner + i, Format(kCornerCaptions[i], corners_[i].GetText().c_str()));
  const NucleusRange r = Rectangle();
  SetText(kPimZmin, std::to_string(r.firstZ));
  SetText(kPimZmax, std::to_string(r.lastZ));
  SetText(kPimNmin, std::to_string(r.firstN));
  SetText(kPimNmax, std::to_string(r.lastN));
}

void TSecondaryTargetDlg::ChooseCorner(int which) {
  if (gSelectedNucleus == nullptr) return;
  // The dialog takes no input while the chooser is up. The chooser works on gSelectedNucleus,
  // loaded with the present corner, and only an OK answer is copied back to the corner.
  setEnabled(false);
  *gSelectedNucleus = corners_[which];
  if (TCNSDlg(this, *gSelectedNucleus, "Choose nucleus", 1, nullptr, false, kChooseNucleusDialog).Execute() == kIdOk)
    corners_[which] = *gSelectedNucleus;
  setEnabled(true);
  activateWindow();
  ShowRectangle();
}

void TSecondaryTargetDlg::CmOk() {
  SecondaryTargetOptions& o = gSecondaryTargetOptions;
  o.points = IsChecked(kPimPoints16) ? 16 : 8;
  o.tertiary = IsChecked(kPimReuseYes) ? 1 : 0;
  o.method = Method();
  o.threshold = *FieldNumber(kPimThreshold);
  const NucleusRange r = Rectangle();
  // The upper corner goes first here, the reverse of the NucleusRange constructor.
  o.SetSecondRectangle(r.lastZ, r.lastN, r.firstZ, r.firstN);
  CloseWindow(kIdOk);
  if (SeveralMatterBlocks()) SendRefreshCommands(*this);
  if (IsChecked(kPimMakeDefault)) MarkOptionGroupChanged(kSecondaryTargetOptionGroup);
}

void TSecondaryTargetDlg::CmHelp() { OpenHelpDocument("8_0/secondary_targets.pdf"); }

}  // namespace zefa::ui
