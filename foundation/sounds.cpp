/*
 * Checks the option and the file before the user channel is asked to play anything.
 */
#include "foundation/sounds.h"

#include <filesystem>

#include "foundation/paths.h"
#include "platform/system/user_channel.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"

namespace zefa {

bool PlaySoundFile(const std::string& name) {
  if (gOptions == nullptr || gOptions->Sound == 0) return false;
  const std::string path = JoinPath(JoinPath(gProgramDir, "bin"), name);
  // With an error code passed, a failed file query gives false instead of an exception.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  User().PlaySound(path);
  return true;
}

}  // namespace zefa
