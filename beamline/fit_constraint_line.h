#pragma once
// A fitting constraint as a type-10 card of the TRANSPORT code, and the status
// of an aberration from the largest first- and second-order contributions.

#include <string>
#include <utility>

namespace zefa {

// The two numbers b and c of the card: R(i, j) gives -i and j (one-based), a
// beam size gives its row twice, a second-order element -a and the code's "bc".
std::pair<int, int> FitTransportNumbers(int constraint, int secondOrderCode);

// "10.<type>   <b>.  <c>.   <value>   <accuracy>   \"<name>\"".
std::string FitTransportLine(int operand, int constraint, int secondOrderCode, double value, double accuracy,
                             const std::string& name);

// " ", "attention", "Critical" or "VERY Critical" as the second-order value h2
// approaches or passes the first-order one h1 (blank when either is 0).
const char* AberrationStatus(double h1, double h2);

}  // namespace zefa
