#pragma once
// Abrasion-ablation runs without the range question: for its lifetime a
// missing run starts at once down to the given Z. The range mode and last Z
// found are put back on every way out.

#include "reactions/abrasion_ablation_cross_section.h"

namespace zefa {

inline constexpr int kQuietRangeMode = 3;

class QuietAbrasionAblationRuns {
 public:
  explicit QuietAbrasionAblationRuns(int lastZ)
      : savedMode_(gAbrasionAblationRangeMode), savedLastZ_(gAbrasionAblationLastZ) {
    gAbrasionAblationRangeMode = kQuietRangeMode;
    gAbrasionAblationLastZ = lastZ;
  }
  ~QuietAbrasionAblationRuns() {
    gAbrasionAblationRangeMode = savedMode_;
    gAbrasionAblationLastZ = savedLastZ_;
  }
  QuietAbrasionAblationRuns(const QuietAbrasionAblationRuns&) = delete;
  QuietAbrasionAblationRuns& operator=(const QuietAbrasionAblationRuns&) = delete;

 private:
  int savedMode_;
  int savedLastZ_;
};

}  // namespace zefa
