#pragma once
// The program's open and save dialogs. A window keeps a file-dialog record
// (filter, initial folder, default extension, flags, the name last chosen) and
// runs it through the installed system dialogs; the rules of the record (default
// extension, existence checks, the overwrite question) are applied here, so the
// Qt and the scripted dialogs behave alike.

#include <string>
#include <string_view>

namespace zefa::ui {

// Flags of a file-dialog record that change what the dialog accepts, with the
// values the records hold. Other bits (hide the read-only box, keep the
// current folder, no network button) are accepted and have no effect.
namespace ofn {
inline constexpr unsigned kOverwritePrompt = 0x2;   // save: replacing a file asks first
inline constexpr unsigned kPathMustExist = 0x800;   // the chosen file's folder must exist
inline constexpr unsigned kFileMustExist = 0x1000;  // open: the chosen file must exist
}  // namespace ofn

struct FileDialogData {
  unsigned flags = 0;
  // Pairs "description|pattern|": "Text files (*.txt)|*.txt|All files (*.*)|*.*|";
  // a pattern may list several, "*.txt;*.dat".
  std::string filter;
  std::string initialFolder;
  std::string defaultExtension;  // without the dot; "" or "*": none
  std::string fileName;          // the name offered; after OK, the path chosen
};

// The filter in Qt's form, "Text files (*.txt);;All files (*)": each pair becomes
// its description with the pattern in parentheses ("*.*" is "*", which matches
// names without a dot too).
std::string QtFilter(std::string_view filter);

// Asks ("Open", "Save As") until the user chooses an acceptable file or
// cancels; true after OK, with the path in data.fileName. A name without
// extension gets the default one; a name typed without folder is in the initial
// folder. Open refuses a missing file (kFileMustExist), both refuse a missing
// folder (kPathMustExist), each with a message, and ask again; save asks before
// replacing a file (kOverwritePrompt), and No asks again.
bool ChooseFileToOpen(FileDialogData& data);
bool ChooseFileToSave(FileDialogData& data);

}  // namespace zefa::ui
