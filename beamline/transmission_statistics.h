#pragma once
// TransmissionStatistics: the Monte Carlo counters of one block: rays passed and
// lost per stage. Stage 0 counts rays that entered, stage 1 rays that passed the
// whole block, stages 2 to 9 the successive tests inside the block.

#include <array>
#include <cstdint>

namespace zefa {

class TransmissionStatistics {
 public:
  static constexpr int kStageCount = 10;

  void Reset();
  // A ray entered: every passed counter + 1.
  void Enter();
  // A ray that passed was lost at stage a: 1, -1 for a stage outside 2..9 (counted
  // as lost in the block only), -2 when no ray has passed (nothing changes).
  int Lose(int stage);
  // Adds the counts of another record (a worker's part of a parallel run).
  void Add(const TransmissionStatistics& other);
  // Percentage of rays kept at a stage (1: of the block as a whole).
  double Percent(int stage) const;

  bool IsResetPending() const { return resetFlag_; }
  void SetResetPending(bool pending) { resetFlag_ = pending; }
  int32_t Passed(int stage) const { return passed_[stage]; }
  int32_t Lost(int stage) const { return lost_[stage]; }

 private:
  bool resetFlag_ = false;
  std::array<int32_t, kStageCount> passed_{};
  std::array<int32_t, kStageCount> lost_{};
};

}  // namespace zefa
