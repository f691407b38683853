#pragma once
// The two text lines that describe a Monte Carlo gate in the dialogs: the
// condition with its limits, and the quantity with where it is measured.

#include <string>

namespace zefa {

class o_gate;

struct McGateLines {
  int condition = 0;   // the gate's validated condition (kGateAbsent without one)
  std::string first;   // "no gate" without a condition
  std::string second;  // empty without a condition
};

// Validates the gate (with check) and describes it.
McGateLines DescribeGate(o_gate& gate);

}  // namespace zefa
