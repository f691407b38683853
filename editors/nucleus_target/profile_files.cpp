#include "editors/nucleus_target/profile_files.h"

#include <ctime>

#include "foundation/text_format.h"
#include "platform/ui/file_dialogs.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"

namespace zefa::ui {

namespace {
constexpr const char* kProfileFilter =
    "Degrader profiles (*.degra)|*.degra|Custom shape degrader (*.custom)|*.custom|";
}  // namespace

std::string ProfileAttentionCaption() { return "\"" + std::string(kProductName) + "\" -  Attention!"; }

std::string ProfileCreationLine(const char* kind) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return Format("%s*  Version %s   %02d-%02d-%4d   %02d:%02d:%02d", kind, std::string(kProgramVersionText).c_str(),
                t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
}

std::string ChooseDegraderFile(bool save, const char* defaultExtension) {
  FileDialogData data;
  data.filter = kProfileFilter;
  data.initialFolder = gDegraderFolder;
  data.defaultExtension = defaultExtension;
  data.flags = ofn::kPathMustExist | (save ? ofn::kOverwritePrompt : ofn::kFileMustExist);
  if (!(save ? ChooseFileToSave(data) : ChooseFileToOpen(data))) return {};
  return data.fileName;
}

}  // namespace zefa::ui
