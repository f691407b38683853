/*
 * Counts rays through a block's stages: Enter credits a ray to every stage in advance, and Lose
 * takes it back from the stages it never reached.
 */
#include "beamline/transmission_statistics.h"

namespace zefa {

void TransmissionStatistics::Reset() {
  resetFlag_ = false;
  passed_.fill(0);
  lost_.fill(0);
}

void TransmissionStatistics::Enter() {
  for (auto& count : passed_) ++count;
  resetFlag_ = false;
}

int TransmissionStatistics::Lose(int stage) {
  if (passed_[1] <= 0) return -2;
  --passed_[1];
  ++lost_[1];
  ++lost_[0];
  if (stage < 2 || stage >= kStageCount) return -1;
  ++lost_[stage];
  // The losing stage keeps its count, so passed_ there means rays that arrived. With 10 entered
  // and 2 lost at stage 3, Percent(3) is (10 - 2) / 10 = 80.
  for (int i = stage + 1; i < kStageCount; ++i) --passed_[i];
  return 1;
}

void TransmissionStatistics::Add(const TransmissionStatistics& other) {
  for (int i = 0; i < kStageCount; ++i) {
    passed_[i] += other.passed_[i];
    lost_[i] += other.lost_[i];
  }
}

double TransmissionStatistics::Percent(int stage) const {
  if (stage <= 0 || stage >= kStageCount) return 0;
  if (lost_[stage] < 1) return 100;
  if (passed_[0] < 1) return 0;
  if (stage == 1) return 100.0 * passed_[1] / passed_[0];
  if (passed_[stage] < 1) return 100;
  if (passed_[stage] - lost_[stage] <= 0) return 0;
  return 100.0 * (passed_[stage] - lost_[stage]) / passed_[stage];
}

}  // namespace zefa
