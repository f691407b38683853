#include "editors/nucleus_target/profile_storage_dialog.h"

#include <algorithm>
#include <vector>

#include "beamline/wedge_block.h"
#include "editors/blocks/cell_numbers.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "foundation/charge_state_setting.h"

namespace zefa::ui {

TProfileStorageDlg::TProfileStorageDlg(QWidget* parent, int resourceId, BLOCK_Wedge_Dlg& record,
                                       CurvedProfileBase& current, CurvedProfileBase& calculated,
                                       const ProfileFileKind& kind, std::array<const char*, 4> modeNames)
    : TCurvedBaseDlg(parent, resourceId, record, 1), files_{current, calculated, kind}, modeNames_(modeNames) {
  SetFilter(kProfileX0Edit, "0-9.");
  SetFilter(kProfileLengthEdit, "0-9.");
  SetTextLimit(kProfileModeCombo, 20);
  OnChange(kProfileX0Edit, [this] {
    x0_ = CellDouble(Text(kProfileX0Edit));
    Recalculate();
  });
  OnChange(kProfileLengthEdit, [this] {
    length_ = CellDouble(Text(kProfileLengthEdit));
    Recalculate();
  });
  OnChange(kProfileModeCombo, [this] { EvModeChanged(); });
  OnCommand(kAttachedFileRadio, [this] { EvStorageChanged(); });
  OnCommand(kInsideDocumentRadio, [this] { EvStorageChanged(); });
  OnCommand(kLoadProfileButton, [this] { LoadCurrent(); });
  OnCommand(kSaveProfileButton, [this] { files_.SaveCurrent(); });
  OnCommand(kSeeProfileButton, [this] { files_.ShowCurrent(this); });
  OnCommand(kEraseProfileButton, [this] { ClearCurrent(); });
  OnCommand(kBrowseProfileButton, [this] { CmBrowse(); });
}

void TProfileStorageDlg::SetupStorage(bool internal, const std::string& attachedName) {
  internal_ = internal;
  files_.kind.fileName = attachedName.empty() ? kNoAttachedFile : attachedName;
  SetChecked(kAttachedFileRadio, !internal_);
  SetChecked(kInsideDocumentRadio, internal_);
}

std::string TProfileStorageDlg::AttachedName() const {
  return internal_ || files_.kind.fileName == kNoAttachedFile ? std::string() : files_.kind.fileName;
}

void TProfileStorageDlg::FillModes(int entries) {
  FillList(kProfileModeCombo, std::vector<std::string>(modeNames_.begin(), modeNames_.begin() + entries));
  entries_ = entries;
}

void TProfileStorageDlg::AddCurrentEntry() {
  if (entries_ != 4) FillModes(4);
}

void TProfileStorageDlg::SelectMode(int mode) {
  {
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
    ClearCurrent();
  }
  UpdateControls();
}

void TProfileStorageDlg::CmBrowse() {
  const std::string before = files_.kind.fileName;
  LoadCurrent();
  if (files_.kind.fileName == before && !files_.current.HasTables()) ClearCurrent();
}

void TProfileStorageDlg::ClearCurrent() {
  files_.current.Free();
  CurrentCleared();
  if (!internal_) files_.kind.fileName = kNoAttachedFile;
  if (entries_ == 4) {
    FillModes(3);
    SelectMode(mode_ == kCurrentProfileMode ? kFirstProfileMode : mode_);
  } else {
    UpdateControls();
  }
}

void TProfileStorageDlg::EvModeChanged() {
  mode_ = std::max(SelectedIndex(kProfileModeCombo), 0);
  if (mode_ == kCurrentProfileMode) files_.calculated.Assign(files_.current);
  Recalculate();
}

void TProfileStorageDlg::Recalculate() {
  recalculate_ = true;
  UpdateControls();
}

void TProfileStorageDlg::EvStorageChanged() {
  internal_ = IsChecked(kInsideDocumentRadio);
  if (internal_)
    ClearCurrent();
  else
    CmBrowse();
  UpdateControls();
}

}  // namespace zefa::ui
