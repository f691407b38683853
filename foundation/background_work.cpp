#include "foundation/background_work.h"

#include <algorithm>
#include <vector>

namespace zefa {

namespace {

std::vector<BackgroundWork*> gBackgroundWork;
int gBackgroundWorkHolds = 0;

}  // namespace

BackgroundWork::BackgroundWork() { gBackgroundWork.push_back(this); }

BackgroundWork::~BackgroundWork() { std::erase(gBackgroundWork, this); }

BackgroundWorkHold::BackgroundWorkHold() {
  if (gBackgroundWorkHolds++ == 0)
    for (BackgroundWork* work : gBackgroundWork) work->Settle();
}

BackgroundWorkHold::~BackgroundWorkHold() { --gBackgroundWorkHolds; }

bool BackgroundWorkHeld() { return gBackgroundWorkHolds > 0; }

}  // namespace zefa
