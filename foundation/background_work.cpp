/*
 * Keeps one program-wide list of live works behind a mutex, and per thread the depth of nested
 * holds and a count of checks. A hold or a settle copies the calling thread's works out of the
 * list and calls them with the mutex released. Only the outermost hold calls them, at its
 * beginning and at its end.
 */
#include "foundation/background_work.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <mutex>
#include <vector>

#include "foundation/followed_table_files.h"

namespace zefa {

namespace {

std::mutex gBackgroundWorkMutex;
std::vector<BackgroundWork*> gBackgroundWork;
thread_local int tBackgroundWorkHolds = 0;
thread_local long tHeldWriteChecks = 0;

}  // namespace

BackgroundWork::BackgroundWork() : owner_(std::this_thread::get_id()) {
  const std::lock_guard lock(gBackgroundWorkMutex);
  gBackgroundWork.push_back(this);
}

BackgroundWork::~BackgroundWork() {
  const std::lock_guard lock(gBackgroundWorkMutex);
  std::erase(gBackgroundWork, this);
}

std::vector<BackgroundWork*> BackgroundWork::OwnWork() {
  std::vector<BackgroundWork*> own;
  const std::lock_guard lock(gBackgroundWorkMutex);
  std::copy_if(gBackgroundWork.begin(), gBackgroundWork.end(), std::back_inserter(own),
               [](const BackgroundWork* work) { return work->owner_ == std::this_thread::get_id(); });
  return own;
}

void SettleBackgroundWork() {
  for (BackgroundWork* work : BackgroundWork::OwnWork()) work->Settle();
}

BackgroundWorkHold::BackgroundWorkHold() {
  // The outermost hold has already settled the works and followed the files.
  if (tBackgroundWorkHolds++ > 0) return;
  const std::vector<BackgroundWork*> own = BackgroundWork::OwnWork();
  for (BackgroundWork* work : own) work->Settle();
  for (BackgroundWork* work : own) work->HoldBegins();
  FollowTableFilesAtCommand();  // a command begins: its files are read as they are now
}

BackgroundWorkHold::~BackgroundWorkHold() {
  // The depth falls first, so BackgroundWorkHeld is already false inside HoldEnds.
  if (--tBackgroundWorkHolds > 0) return;
  for (BackgroundWork* work : BackgroundWork::OwnWork()) work->HoldEnds();
}

bool BackgroundWorkHeld() { return tBackgroundWorkHolds > 0; }

void ExpectBackgroundWorkHeld() {
  assert(BackgroundWorkHeld() && "a shared table is replaced while background work may read it");
  // With NDEBUG defined, a check without a hold only leaves the count unchanged.
  if (BackgroundWorkHeld()) ++tHeldWriteChecks;
}

long HeldWriteChecks() { return tHeldWriteChecks; }

}  // namespace zefa
