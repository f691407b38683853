/*
 * Turns the command line into a start file and a start mode, by looking up the file's extension in
 * a small table.
 */
#include "app/start_mode.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "foundation/paths.h"

namespace zefa {

namespace {

struct StartExtension {
  std::string_view extension;
  int mode;
};

// Extensions stand here in lower case and without the dot, because StartModeOf lowers the letters
// before comparing: "RUN.ZPP" gives kStartDocument.
constexpr std::array<StartExtension, 4> kStartExtensions = {{
    {"zpp", kStartDocument},
    {"zcn", kStartConfiguration},
    {"motsec", kStartRayIntersections},
    {"motrace", kStartRayTraces},
}};

}  // namespace

int StartModeOf(std::string_view startFile) {
  if (startFile.empty()) return kStartPlain;
  std::string extension = GetExtension(startFile);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const StartExtension& entry : kStartExtensions)
    if (extension == entry.extension) return entry.mode;
  return kStartOtherFile;
}

void ReadCommandLine(int argc, const char* const* argv) {
  gStartFile = argc > 1 ? argv[1] : "";
  gStartMode = StartModeOf(gStartFile);
}

}  // namespace zefa
