#include "foundation/background_work.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

namespace zefa {

namespace {

std::mutex gBackgroundWorkMutex;
std::vector<BackgroundWork*> gBackgroundWork;
thread_local int tBackgroundWorkHolds = 0;

}  // namespace

BackgroundWork::BackgroundWork() : owner_(std::this_thread::get_id()) {
  const std::lock_guard lock(gBackgroundWorkMutex);
  gBackgroundWork.push_back(this);
}

BackgroundWork::~BackgroundWork() {
  const std::lock_guard lock(gBackgroundWorkMutex);
  std::erase(gBackgroundWork, this);
}

BackgroundWorkHold::BackgroundWorkHold() {
  if (tBackgroundWorkHolds++ > 0) return;
  std::vector<BackgroundWork*> own;
  {
    const std::lock_guard lock(gBackgroundWorkMutex);
    std::copy_if(gBackgroundWork.begin(), gBackgroundWork.end(), std::back_inserter(own),
                 [](const BackgroundWork* work) { return work->owner_ == std::this_thread::get_id(); });
  }
  for (BackgroundWork* work : own) work->Settle();
}

BackgroundWorkHold::~BackgroundWorkHold() { --tBackgroundWorkHolds; }

bool BackgroundWorkHeld() { return tBackgroundWorkHolds > 0; }

}  // namespace zefa
