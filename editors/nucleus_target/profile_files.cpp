/*
 * Moves degrader profiles between a dialog's current and calculated copies and files in the
 * degrader folder. A request for a file goes as a command to the main window, whose handler calls
 * RunChooseProfileFile; the answer comes back through the global file name and flag that each
 * ProfileFileKind refers to. Attached names are kept relative to the degrader folder and made
 * absolute only for writing.
 */
#include "editors/nucleus_target/profile_files.h"

#include <ctime>

#include "beamline/optical_block.h"
#include "beamline/wedge_block.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "platform/ui/file_dialogs.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr const char* kProfileFilter =
    "Degrader profiles (*.degra)|*.degra|Custom shape degrader (*.custom)|*.custom|";

// The moment of "Make it as Current" as line 0 shows it.
std::string CreationLine(const char* kind) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // std::tm counts months from 0 and years from 1900: day 5, month 0, year 124 is written as
  // 05-01-2024.
  return Format("%s*  Version %s   %02d-%02d-%4d   %02d:%02d:%02d", kind, std::string(kProgramVersionText).c_str(),
                t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
}

}  // namespace

std::string ProfileAttentionCaption() { return "\"" + std::string(kProductName) + "\" -  Attention!"; }

void SetProfileHeaderLines(CurvedProfileBase& profile, const BLOCK_Wedge_Dlg& record, const ProfileHeader& h) {
  const BLOCK_Wedge& wedge = *record.wedge;
  auto* optic = static_cast<BLOCK_Optic*>(record.opticUpstream);
  // Without an optical block upstream the dispersion is written as 0.
  const double dispersion = optic ? optic->Dispersion(wedge.plane, true) : 0;
  const std::string setting = gSettingNucleus ? gSettingNucleus->GetText(1) : "";
  const int n = profile.Thicknesses() ? profile.Thicknesses()->GetN() : 0;
  // The position in this array is the header line number. The comment text has to stay at index 6,
  // which is kProfileCommentLine; writing the header again therefore resets an edited comment.
  const std::string lines[CurvedProfileBase::kHeaderLines] = {
      CreationLine(h.kind),
      Format("Block: \"%s\"    Settings: %s      Energy before block: %.2f MeV/u", wedge.GetLabel().c_str(),
             setting.c_str(), record.energyIn),
      Format("Degrader: %s     Dispersion: %.2f mm/%%", h.material.c_str(), dispersion),
      Format("Mode: %s for Block \"%s\"    Wedge angle=%.4f mrad", h.modeName, wedge.GetBlockLabel().c_str(), h.angle),
      "NP      X0      L       h       E0 (as it was created)",
      Format("%-7d %-7.2f %-7.2f %-7.2f %-7.2f", n, h.x0, h.length, h.height, h.e0),
      "comments here: ",
  };
  for (int k = 0; k < CurvedProfileBase::kHeaderLines; ++k) profile.SetHeaderLine(k, lines[k].c_str());
}

// The last two members are references to globals, so assigning through these const objects changes
// the program-wide name and flag.
const ProfileFileKind kDegraderProfileFiles{"degra", kCmChooseProfileFileForOpen, kCmChooseProfileFileForSave,
                                            gWedgeProfileFile, gProfileFileChosen};
const ProfileFileKind kCustomShapeFiles{"custom", kCmChooseShapeFileForOpen, kCmChooseShapeFileForSave,
                                        gCustomShapeFile, gShapeFileChosen};

bool RunChooseProfileFile(int id) {
  for (const ProfileFileKind* kind : {&kDegraderProfileFiles, &kCustomShapeFiles}) {
    if (id != kind->openCommand && id != kind->saveCommand) continue;
    const bool save = id == kind->saveCommand;
    // Cleared before the dialog opens, so a cancelled choice cannot be mistaken for an earlier
    // successful one. Cancelling still returns true, because the command was handled.
    kind->chosen = false;
    FileDialogData data;
    data.filter = kProfileFilter;
    data.initialFolder = gDegraderFolder;
    data.defaultExtension = kind->extension;
    data.flags = ofn::kPathMustExist | (save ? ofn::kOverwritePrompt : ofn::kFileMustExist);
    if (!(save ? ChooseFileToSave(data) : ChooseFileToOpen(data))) return true;
    kind->fileName = data.fileName;
    kind->chosen = true;
    return true;
  }
  return false;
}

// Relies on Send returning only after the handler has run, as the flag is read right after it. The
// handler overwrites the attached name on OK, so the name is saved first and put back; callers
// decide whether the new path becomes the attached one.
std::string ProfileFiles::Choose(bool save) const {
  const std::string attached = kind.fileName;
  Send(gMainWindowTarget, save ? kind.saveCommand : kind.openCommand);
  if (!kind.chosen) return {};
  std::string path = kind.fileName;
  kind.fileName = attached;
  return path;
}

bool ProfileFiles::MakeCurrent(bool internal) {
  if (!internal) {
    const std::string path = Choose(true);
    // Saving comes before any change: a cancelled choice or a negative save result leaves both the
    // attached name and the current profile untouched.
    if (path.empty() || calculated.Save(path) < 0) return false;
    kind.fileName = path;
    MakeRelativePath(kind.fileName, gDegraderFolder);
  }
  current.Assign(calculated);
  return true;
}

int ProfileFiles::Load(double micron) {
  const std::string path = Choose(false);
  if (path.empty()) return 0;
  // Read into a temporary profile, so a failed load does not damage the current one.
  CurvedProfileBase loaded(current.Type());
  const int result = loaded.Load(path);
  if (result > 0) {
    current.Assign(loaded);
    // Scaled before the copy to the calculated profile, so both hold the same thickness.
    current.ScaleToThickness(micron);
    calculated.Assign(current);
    kind.fileName = path;
    MakeRelativePath(kind.fileName, gDegraderFolder);
    return 1;
  }
  // Results 0, -1 and -2 are returned as 0 without a message; -3 and below are reported and passed
  // on, and the caller then clears its current profile.
  if (result < -2)
    User().MessageBox("The profile file could not be read (code " + std::to_string(result) + ").",
                      Format("Error = %d", result), mb::kOk | mb::kIconError);
  return result < -2 ? result : 0;
}

void ProfileFiles::SaveCurrent() const {
  const std::string path = Choose(true);
  if (!path.empty()) current.Save(path);
}

void ProfileFiles::RewriteAttached() const {
  if (kind.fileName.empty() || kind.fileName == kNoAttachedFile) return;
  // Only this copy is made absolute; the attached name stays relative.
  std::string path = kind.fileName;
  MakeAbsolutePath(path, gDegraderFolder);
  current.Save(path);
}

void ProfileFiles::ShowCurrent(QWidget* parent) const {
  // The list window takes a path, so the profile is first written to a fixed scratch name that
  // each call reuses.
  const std::string path = gDegraderFolder + "/current_temp";
  if (current.Save(path) < 0) return;
  auto* window = new TListWin(parent, path, true);
  window->show();
}

std::string ProfileFiles::StorageText(bool internal) const {
  if (internal) return current.HasTables() ? "= internal profile =" : "no current profile!";
  return kind.fileName == kNoAttachedFile ? kind.fileName : ExtractFileName(kind.fileName, true);
}

}  // namespace zefa::ui
