/*
 * Shared behaviour of the two profile dialogs: it keeps the extent, the calculation mode and the
 * storage choice in step with the current and the calculated profile. StartFrom fills both
 * profiles and must come before SetupProfile, which takes its parameters from them. Edits of the
 * extent or mode only mark the calculated profile as stale; derived classes do the calculation and
 * plotting. The mode list has a fourth entry only while a current profile exists, so loading,
 * storing and clearing all go through the methods that adjust that list.
 */
#include "editors/nucleus_target/profile_storage_dialog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "beamline/optical_block.h"
#include "beamline/wedge_block.h"
#include "platform/ui/cell_numbers.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "views/comments_dialog.h"

namespace zefa::ui {

TProfileStorageDlg::TProfileStorageDlg(QWidget* parent, int resourceId, BLOCK_Wedge_Dlg& record,
                                       CurvedProfileBase& current, CurvedProfileBase& calculated,
                                       const ProfileFileKind& kind, std::array<const char*, 4> modeNames)
    : TCurvedBaseDlg(parent, resourceId, record, 1), files_{current, calculated, kind}, modeNames_(modeNames) {
  SetNumberField(kProfileX0Edit, "X0", kNonNegativeRange);
  SetNumberField(kProfileLengthEdit, "Length", kNonNegativeRange);
  SetTextLimit(kProfileModeCombo, 20);
  // While the field holds no valid number, x0_ keeps its last good value and nothing is marked
  // stale; the length behaves the same way.
  OnChange(kProfileX0Edit, [this] {
    const std::optional<double> x0 = FieldNumber(kProfileX0Edit);
    if (!x0) return;
    x0_ = *x0;
    Recalculate();
  });
  OnChange(kProfileLengthEdit, [this] {
    const std::optional<double> length = FieldNumber(kProfileLengthEdit);
    if (!length) return;
    length_ = *length;
    Recalculate();
  });
  OnChange(kProfileModeCombo, [this] { EvModeChanged(); });
  OnCommand(kCalculateProfileButton, [this] { CmCalculate(); });
  OnCommand(kPlotProfileButton, [this] { CmPlot(); });
  OnCommand(kMakeCurrentButton, [this] { CmMakeCurrent(); });
  OnCommand(kAttachedFileRadio, [this] { EvStorageChanged(); });
  OnCommand(kInsideDocumentRadio, [this] { EvStorageChanged(); });
  OnCommand(kLoadProfileButton, [this] { LoadCurrent(); });
  OnCommand(kSaveProfileButton, [this] { files_.SaveCurrent(); });
  OnCommand(kSeeProfileButton, [this] { files_.ShowCurrent(this); });
  OnCommand(kEraseProfileButton, [this] { ClearCurrent(); });
  OnCommand(kBrowseProfileButton, [this] { CmBrowse(); });
  OnCommand(kCommentsButton, [this] { CmComments(); });
}

void TProfileStorageDlg::StartFrom(const CurvedProfileBase* blockProfile) {
  if (blockProfile) {
    files_.current.Assign(*blockProfile);
    files_.calculated.Assign(*blockProfile);
  }
  // The values 150 and 300 equal the initial x0_ and length_, so a new grid agrees with the extent
  // first shown. Tables that came with the block's profile are kept.
  if (!files_.calculated.HasTables()) files_.calculated.CreateTables(gWedgePointCount, 150, 300);
}

void TProfileStorageDlg::SetupProfile(int mode, bool internal, const std::string& attachedName) {
  mode_ = mode;
  internal_ = internal;
  // An empty name from the block becomes the kNoAttachedFile text for display; AttachedName turns
  // it back into an empty string.
  files_.kind.fileName = attachedName.empty() ? kNoAttachedFile : attachedName;
  SetChecked(kAttachedFileRadio, !internal_);
  SetChecked(kInsideDocumentRadio, internal_);
  SetText(kProfileX0Edit, TidyNumber("%.4f", x0_));
  SetText(kProfileLengthEdit, TidyNumber("%.4f", length_));
  FillModes(3);
  // An existing current profile overrides the mode passed in. Its list entry must be added before
  // the selection below, as index 3 does not exist in the list of three.
  if (files_.current.HasTables()) {
    mode_ = kCurrentProfileMode;
    TakeParameters();
    AddCurrentEntry();
  }
  SelectIndex(kProfileModeCombo, mode_);
}

std::string TProfileStorageDlg::AttachedName() const {
  return internal_ || files_.kind.fileName == kNoAttachedFile ? std::string() : files_.kind.fileName;
}

void TProfileStorageDlg::FillModes(int entries) {
  FillList(kProfileModeCombo, std::vector<std::string>(modeNames_.begin(), modeNames_.begin() + entries));
  entries_ = entries;
}

void TProfileStorageDlg::AddCurrentEntry() {
  // Refilled only when the entry is missing, so an already complete list is left alone.
  if (entries_ != 4) FillModes(4);
}

void TProfileStorageDlg::SelectMode(int mode) {
  {
    // Notifications are held back while the selection changes, so the explicit call below is the
    // one that handles the new mode.
    auto quiet = SuspendNotifications();
    SelectIndex(kProfileModeCombo, mode);
  }
  EvModeChanged();
}

void TProfileStorageDlg::LoadCurrent() {
  const int result = files_.Load(wedge_.GetThickness(kMicronEffective));
  if (result > 0) {
    AddCurrentEntry();
    SelectMode(kCurrentProfileMode);
  } else if (result < 0) {
    // A read error drops the current profile as well, whereas a cancelled or quietly refused load
    // (result 0) leaves it in place.
    ClearCurrent();
  }
  UpdateControls();
}

void TProfileStorageDlg::CmBrowse() {
  const std::string before = files_.kind.fileName;
  LoadCurrent();
  // If no new file was attached and there is no current profile either, the attached name would
  // refer to nothing loaded, so it is reset. Cancelling with a current profile present changes
  // nothing.
  if (files_.kind.fileName == before && !files_.current.HasTables()) ClearCurrent();
}

void TProfileStorageDlg::ClearCurrent() {
  files_.current.Free();
  CurrentCleared();
  if (!internal_) files_.kind.fileName = kNoAttachedFile;
  if (entries_ == 4) {
    FillModes(3);
    // The shortened list needs its selection set again. Mode 3 has just disappeared and falls back
    // to 0, while mode 1, for example, stays 1.
    SelectMode(mode_ == kCurrentProfileMode ? kFirstProfileMode : mode_);
  } else {
    UpdateControls();
  }
}

void TProfileStorageDlg::EvModeChanged() {
  // A list without a selection gives a negative index, which is taken as the first mode.
  mode_ = std::max(SelectedIndex(kProfileModeCombo), 0);
  // Choosing the current profile copies it over the calculated one, so that further work starts
  // from the stored shape.
  if (mode_ == kCurrentProfileMode) files_.calculated.Assign(files_.current);
  Recalculate();
}

void TProfileStorageDlg::Recalculate() {
  // Only sets the flag and refreshes the controls; the profile itself is not computed here.
  recalculate_ = true;
  UpdateControls();
}

void TProfileStorageDlg::MakeCalculatedCurrent() {
  if (!files_.MakeCurrent(internal_)) return;
  AddCurrentEntry();
  SelectMode(kCurrentProfileMode);
}

namespace {

// A lower limit of -1000 and an upper limit of 1000 count as no slit on that side.
bool HasLowerSlit(const BLOCK_Wedge_Dlg& record) { return record.slitLower != -1000; }
bool HasUpperSlit(const BLOCK_Wedge_Dlg& record) { return record.slitUpper != 1000; }

}  // namespace

std::pair<double, double> TProfileStorageDlg::PlotRange() const {
  // With X0 = 150 and L = 300 the range is -150 to 150. A lower slit at -200 moves the low end to
  // -220, leaving a tenth of margin beyond the slit; a slit inside the profile does not narrow the
  // range.
  double low = -x0_, high = length_ - x0_;
  if (HasLowerSlit(record_)) low = std::min(low, 1.1 * record_.slitLower);
  if (HasUpperSlit(record_)) high = std::max(high, 1.1 * record_.slitUpper);
  return {low, high};
}

void TProfileStorageDlg::MarkSlits(TMyPlot& plot) const {
  // The marker is given as half width and centre: slits at -20 and 40 give 30 and 10.
  if (HasLowerSlit(record_) || HasUpperSlit(record_))
    plot.SetXMarker(std::fabs(record_.slitUpper - record_.slitLower) / 2, (record_.slitUpper + record_.slitLower) / 2);
}

void TProfileStorageDlg::SetPlotNotes(TGraph& graph, const std::string& modeLine) {
  auto* optic = static_cast<BLOCK_Optic*>(record_.opticUpstream);
  const std::string setting = gSettingNucleus ? gSettingNucleus->GetText(10) : "";
  graph.SetNote(Format("Block: %s     Settings: %s     Energy: %.2f MeV/u", wedge_.GetLabel().c_str(), setting.c_str(),
                       record_.energyIn)
                    .c_str(),
                0);
  graph.SetNote(Format("Degrader: %s      Dispersion: %.2f mm/%%", Text(kWedgeMaterialText).c_str(),
                       optic ? optic->Dispersion(wedge_.plane, true) : 0.0)
                    .c_str(),
                1);
  graph.SetNote(modeLine.c_str(), 2);
}

void TProfileStorageDlg::EvStorageChanged() {
  // Must be set first, because ClearCurrent and CmBrowse depend on it: clearing resets the
  // attached name only in attached mode. Switching to inside storage discards the current profile,
  // while switching to a file asks for one straight away.
  internal_ = IsChecked(kInsideDocumentRadio);
  if (internal_)
    ClearCurrent();
  else
    CmBrowse();
  UpdateControls();
}

void TProfileStorageDlg::CmComments() {
  const std::string* line = files_.current.HeaderLine(kProfileCommentLine);
  if (line == nullptr) return;
  // Edited as a copy, so cancelling leaves the header line unchanged.
  std::string text = *line;
  if (TCommentsDlg(this, text, kCommentsDialog, kProfileCommentLength).Execute() != kIdOk) return;
  files_.current.SetHeaderLine(kProfileCommentLine, text.c_str());
  if (!internal_) files_.RewriteAttached();
}

}  // namespace zefa::ui
