#pragma once
// Saving under trouble. FullDisk: while it lives, the process cannot make a file larger than 16
// bytes; a write past that fails as on a full disk (with EFBIG instead of
// ENOSPC), and the signal such a write raises is ignored. Works without the
// rights to mount a small file system.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace zefa::testing {

class FullDisk {
 public:
  static constexpr rlim_t kRoomBytes = 16;

  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = kRoomBytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = SIG_DFL;
};

// The troubles a save into a folder must survive with the old file kept and
// no temporary file left: a full disk, and a read-only folder where the
// process lacks the superuser's rights (which write regardless).
inline std::vector<std::string> SaveTroubles() {
  if (geteuid() == 0) return {"full disk"};
  return {"full disk", "read-only folder"};
}

// While it lives, the named trouble of SaveTroubles holds for the folder.
class SaveTrouble {
 public:
  SaveTrouble(const std::string& what, const std::string& folder) : folder_(folder) {
    if (what == "full disk")
      full_.emplace();
    else
      chmod(folder_.c_str(), 0555);
  }
  ~SaveTrouble() {
    if (!full_) chmod(folder_.c_str(), 0755);
  }
  SaveTrouble(const SaveTrouble&) = delete;
  SaveTrouble& operator=(const SaveTrouble&) = delete;

 private:
  std::string folder_;
  std::optional<FullDisk> full_;
};

}  // namespace zefa::testing
