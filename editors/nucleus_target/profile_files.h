#pragma once
// What the curved-profile and custom-shape dialogs share about their profiles:
// the attention caption, the seven header lines written on "Make it as
// Current", and the current profile's files in the degrader folder (choose,
// store, load, save, show) with the storage text.

#include <array>
#include <string>

#include "beamline/degrader_profile.h"

class QWidget;

namespace zefa {
class BLOCK_Wedge_Dlg;
}

namespace zefa::ui {

// "\"<product>\" -  Attention!"
std::string ProfileAttentionCaption();

// What the header lines of a calculated profile say.
struct ProfileHeader {
  const char* kind;  // "Curved profile", "Custom shape"
  std::string material;
  const char* modeName;
  double angle;  // mrad
  double x0, length, height, e0;
};
void SetProfileHeaderLines(CurvedProfileBase& profile, const BLOCK_Wedge_Dlg& record, const ProfileHeader& header);

// The current and the calculated profile of a dialog and the global name of
// its attached file (relative to the degrader folder).
struct ProfileFiles {
  CurvedProfileBase& current;
  CurvedProfileBase& calculated;
  std::string& fileName;
  const char* extension;  // "degra", "custom"

  // The file the user chooses to open or save; empty when cancelled.
  std::string Choose(bool save) const;
  // The calculated profile becomes the current one, written first to a
  // chosen file when attached; false when cancelled or not written.
  bool MakeCurrent(bool internal);
  // 1 when a chosen file became the current and calculated profile (scaled
  // to `micron`); 0 when cancelled or refused quietly; below -2 a read error,
  // told to the user.
  int Load(double micron);
  void SaveCurrent() const;
  // The current profile in a text window.
  void ShowCurrent(QWidget* parent) const;
  // "= internal profile =", "no current profile!" or the attached file's name.
  std::string StorageText(bool internal) const;
};

}  // namespace zefa::ui
