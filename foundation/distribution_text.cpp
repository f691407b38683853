/*
 * Builds the whole text in memory and hands it over in a single atomic write, so a failure leaves
 * no half-written table.
 */
#include "foundation/distribution_text.h"

#include <cstdio>

#include "numerics/distribution2.h"
#include "platform/system/file_text.h"

namespace zefa {

bool WriteDistributionText(const std::string& path, const distribution2& curve) {
  std::string text;
  char line[64];
  for (int i = 0; i <= curve.GetN(); ++i) {
    std::snprintf(line, sizeof line, "%.3f %.3e \n", curve.GetXAt(i), curve.GetValue(i));
    text += line;
  }
  return WriteFileAtomically(path, text);
}

}  // namespace zefa
