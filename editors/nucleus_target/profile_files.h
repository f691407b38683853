#pragma once
// What the curved-profile and custom-shape dialogs share about their profiles:
// the attention caption, the seven header lines written on "Make it as
// Current", the main-window commands that choose their files, and the current
// profile's files in the degrader folder (choose, store, load, save, show)
// with the storage text.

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

// The commands the profile dialogs send to the main window to choose a file.
inline constexpr int kCmChooseProfileFileForOpen = 19025;
inline constexpr int kCmChooseProfileFileForSave = 19026;
inline constexpr int kCmChooseShapeFileForOpen = 19037;
inline constexpr int kCmChooseShapeFileForSave = 19038;

// Set by a choose command that ended with a chosen name.
inline bool gProfileFileChosen = false;
inline bool gShapeFileChosen = false;

// The header line that holds the profile's comment, and its longest text.
inline constexpr int kProfileCommentLine = 6;
inline constexpr int kProfileCommentLength = 300;

// A kind of profile file: its extension, its two choose commands, the global
// name of the attached file (relative to the degrader folder) and the flag.
struct ProfileFileKind {
  const char* extension;  // "degra", "custom"
  int openCommand;
  int saveCommand;
  std::string& fileName;  // gWedgeProfileFile, gCustomShapeFile
  bool& chosen;           // gProfileFileChosen, gShapeFileChosen
};
extern const ProfileFileKind kDegraderProfileFiles;
extern const ProfileFileKind kCustomShapeFiles;

// The four choose commands (the main window's handlers): the kind's flag
// cleared, the open or save dialog shown in the degrader folder, and on OK the
// chosen path stored in the kind's file name and the flag set. False for any
// other id.
bool RunChooseProfileFile(int id);

// The current and the calculated profile of a dialog and its kind of file.
struct ProfileFiles {
  CurvedProfileBase& current;
  CurvedProfileBase& calculated;
  const ProfileFileKind& kind;

  // The file the user chooses to open or save through the main window's
  // choose command; empty when cancelled. The attached name is left as it was.
  std::string Choose(bool save) const;
  // The calculated profile becomes the current one, written first to a
  // chosen file when attached; false when cancelled or not written.
  bool MakeCurrent(bool internal);
  // 1 when a chosen file became the current and calculated profile (scaled
  // to `micron`); 0 when cancelled or refused quietly; below -2 a read error,
  // told to the user.
  int Load(double micron);
  void SaveCurrent() const;
  // The current profile written again to its attached file, when one is attached.
  void RewriteAttached() const;
  // The current profile in a text window.
  void ShowCurrent(QWidget* parent) const;
  // "= internal profile =", "no current profile!" or the attached file's name.
  std::string StorageText(bool internal) const;
};

}  // namespace zefa::ui
