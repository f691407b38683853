#pragma once
// The result files of an evaporation run, in gPaths[kCrossSectionFolderPath]:
// residue cross sections (".zcs", ".zcr" in mode 1), parent-daughter cross
// sections (".zpd") and fission cross sections (".zfcs"). The texts are
// gathered during the run and each file is replaced whole when the run closes
// them (WriteFileAtomically); a file that cannot be written is reported once.

#include <array>
#include <string>

#include "deexcitation/evaporation_run.h"

namespace zefa {

// The default file name of each kind (".zcs" or ".zcr", ".zpd", ".zfcs") of a run.
std::array<std::string, 3> DefaultResultFileNames(const ManagementAbrationAblation& run);
// Reports a problem of a run: status line, and a message box unless unattended.
void ReportRunProblem(const std::string& text);

class EvaporationResultFiles {
 public:
  // Starts the requested files with their headers.
  EvaporationResultFiles(const ManagementAbrationAblation& run, const EvaporationFiles& request);
  ~EvaporationResultFiles();
  EvaporationResultFiles(const EvaporationResultFiles&) = delete;
  EvaporationResultFiles& operator=(const EvaporationResultFiles&) = delete;

  // The rows of a processed nucleus.
  void WriteRows(const AbraAbla& nucleus);
  // Closing lines, then the files are written.
  void Close(const ManagementAbrationAblation& run);

 private:
  enum Kind { kZcs = 0, kZpd, kZfcs };
  struct File {
    bool wanted = false;
    std::string path;
    std::string text;
  };
  void WriteZcsHeader();
  void WriteZpdHeader();
  void WriteZfcsHeader();
  std::string ZpdDashes(int cells) const;

  std::array<File, 3> files_;
  std::array<bool, kDecayChannelCount> on_{};
  int P_ = 0, Q_ = 0;
  bool fullZcs_ = false;
};

}  // namespace zefa
