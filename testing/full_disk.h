#pragma once
// FullDisk: while it lives, the process cannot make a file larger than a few
// kilobytes; a write past that fails as on a full disk (with EFBIG instead of
// ENOSPC), and the signal such a write raises is ignored. Works without the
// rights to mount a small file system.

#include <sys/resource.h>

#include <csignal>

namespace zefa::testing {

class FullDisk {
 public:
  static constexpr rlim_t kRoomBytes = 4096;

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

}  // namespace zefa::testing
