#pragma once
// A curved wedge profile file over -4 .. 4 mm whose surface tangent grows as
// edge * |x| / 4 (edge below 10: every text of one length): the thickness off
// centre, which a beam spot of about 1 mm sees, grows with edge.

#include <cstdlib>
#include <string>

#include "foundation/text_format.h"

namespace zefa::testing {

inline std::string CurvedProfileText(const std::string& comment, double edge) {
  std::string text = "; Version 1.0\n;\n; " + comment +
                     "\n;\n; N  left  width  Hmax  thick\n; 16 4 8 0 100\n; \n"
                     ";========================== curved degrader ===============================\n";
  for (int i = 0; i <= 16; ++i)
    text += Format("%d\t%.4f\t100\t0\t%.3f\n", i, -4 + 0.5 * i, edge * std::abs(i - 8) / 8.0);
  return text;
}

}  // namespace zefa::testing
