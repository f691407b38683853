#pragma once
// TProfileStorageDlg: what the curved-profile and custom-shape dialogs share:
// the profile's extent (X0, L), the mode list that offers "Current profile"
// while a current profile exists, loading a profile file, where the profile is
// kept (inside the document or in an attached file) and clearing it.

#include <array>
#include <string>
#include <utility>

#include "editors/nucleus_target/curved_base_dialog.h"
#include "editors/nucleus_target/profile_files.h"

namespace zefa {
class TGraph;
class TMyPlot;
}  // namespace zefa

namespace zefa::ui {

// Controls both profile dialogs have.
enum ProfileStorageControl : int {
  kProfileModeCombo = 16388,
  kProfileX0Edit = 16326,
  kProfileLengthEdit = 16325,
  kProfileHeightText = 16324,
  kProfileE0Text = 16323,
  kCurrentAngleText = 16387,
  kAttachedFileRadio = 16292,
  kInsideDocumentRadio = 16293,
  kStorageText = 16392,
  kCalculateProfileButton = 16335,
  kPlotProfileButton = 16334,
  kMakeCurrentButton = 16295,
  kLoadProfileButton = 16391,
  kSaveProfileButton = 16390,
  kSeeProfileButton = 16389,
  kEraseProfileButton = 16294,
  kBrowseProfileButton = 16296,
  kCommentsButton = 16297,
};

// The first and the last entry of the mode list.
inline constexpr int kFirstProfileMode = 0;
inline constexpr int kCurrentProfileMode = 3;

class TProfileStorageDlg : public TCurvedBaseDlg {
  Q_OBJECT

 protected:
  // `current` and `calculated` are the derived dialog's profiles: bound here,
  // used only once it is constructed.
  TProfileStorageDlg(QWidget* parent, int resourceId, BLOCK_Wedge_Dlg& record, CurvedProfileBase& current,
                     CurvedProfileBase& calculated, const ProfileFileKind& kind,
                     std::array<const char*, 4> modeNames);

  // The block's profile (or none) as current and calculated profile; a
  // calculated profile on the point-count grid at least.
  void StartFrom(const CurvedProfileBase* blockProfile);
  // At set-up: the mode, the storage radios, the attached name and the
  // extent; with a current profile its mode, parameters and list entry.
  void SetupProfile(int mode, bool internal, const std::string& attachedName);
  // The block's attached name on OK: "" when kept inside or none is attached.
  std::string AttachedName() const;
  void FillModes(int entries);
  void AddCurrentEntry();
  void SelectMode(int mode);
  void LoadCurrent();
  void CmBrowse();
  void ClearCurrent();
  void EvStorageChanged();
  void EvModeChanged();
  // The current profile's comment line edited; an attached file is written again.
  void CmComments();
  // The calculated profile becomes the current one (written first to a chosen
  // file when attached); the mode list then offers and selects it.
  void MakeCalculatedCurrent();

  // The profile plots: x from -X0 to L - X0 widened to the slits; slit marks;
  // the notes on block, setting, energy, degrader and dispersion, and `modeLine`.
  std::pair<double, double> PlotRange() const;
  void MarkSlits(TMyPlot& plot) const;
  void SetPlotNotes(TGraph& graph, const std::string& modeLine);
  std::string StorageText() const { return files_.StorageText(internal_); }

  // X0, L and the rest of the dialog's parameters from the calculated profile.
  virtual void TakeParameters() = 0;
  virtual void CmCalculate() = 0;
  virtual void CmPlot() = 0;
  virtual void CmMakeCurrent() = 0;
  // The current profile has gone.
  virtual void CurrentCleared() {}

  ProfileFiles files_;
  std::array<const char*, 4> modeNames_;
  int mode_ = kFirstProfileMode;
  double x0_ = 150;
  double length_ = 300;
  int entries_ = 3;
  bool internal_ = true;

 private:
  // The calculated profile is stale.
  void Recalculate();
};

}  // namespace zefa::ui
