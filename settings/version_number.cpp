#include "settings/version_number.h"

#include <algorithm>

#include "platform/system/number_conversion.h"

namespace zefa {

void VersionNumber::Parse(std::string_view text) {
  // Each part within what its place in the code holds, so the code stays an int.
  const struct {
    int* part;
    long max;
  } parts[] = {{&major, 20000}, {&minor, 99}, {&build, 999}};
  for (const auto& p : parts) *p.part = 0;
  for (const auto& p : parts) {
    *p.part = static_cast<int>(std::clamp(TextToLong(text), 0L, p.max));
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return;
    text.remove_prefix(point + 1);
  }
}

void VersionNumber::SetCode(int code) {
  major = code / 100000;
  minor = code % 100000 / 1000;
  build = code % 1000;
}

}  // namespace zefa
