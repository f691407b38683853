/*
 * Turns presses of the run button into a cycle: start, pause, run again. PressRunButton drives it,
 * and each change goes through SetState, which keeps the plots' copy equal to state_. The Cm
 * methods answer commands of the window, including the stop and continue commands a press sends.
 */
#include "plot/mc_run_control.h"

#include "plot/mc_run_commands.h"

namespace zefa {

void McRunControl::PressRunButton() {
  switch (state_) {
    case kMcNotStarted:
      if (TransmissionRun() && !window_.HasRecordWeights()) window_.RemoveIdentificationButton();
      if (TransmissionRun()) window_.ResetLineStatistics();
      window_.SendCommand(kCmStartRun);
      window_.SetRunButtonImage(McRunButtonImage::kStop);
      SetState(kMcRunning);
      break;
    case kMcPaused:
      // Tested before anything changes, so a refused press leaves state, image and records as they
      // were.
      if (window_.TellWhyItCannotGoOn()) break;
      if (TransmissionRun()) window_.PrepareRecordsAgain();
      window_.SetRunButtonImage(McRunButtonImage::kStop);
      SetState(kMcRunningAgain);
      window_.SendCommand(kCmContinueRun);
      break;
    default:
      window_.SetRunButtonImage(McRunButtonImage::kContinue);
      // Set before the command goes out: SendCommand is handled at once, and its handler must
      // already find the run paused.
      SetState(kMcPaused);
      window_.SendCommand(kCmStopRun);
      window_.StopRayFile();
      break;
  }
}

bool McRunControl::ClickPresses(bool onButton) const {
  return onButton || (state_ == kMcNotStarted && mode_ >= 26 && mode_ <= 30);
}

void McRunControl::CmStopAcquisition() {
  window_.ShowToolBox(true);
  window_.InvalidateRunButton();
}

void McRunControl::CmContinueAcquisition() {
  window_.SetRunButtonImage(McRunButtonImage::kStop);
  SetState(kMcRunningAgain);
  window_.ShowToolBox(false);
  window_.RepaintAll();
}

void McRunControl::CmPauseMonteCarlo() {
  if (McRunGoing(state_)) PressRunButton();
}

void McRunControl::SetState(int state) {
  state_ = state;
  window_.SetPlotsRunState(state);
}

}  // namespace zefa
