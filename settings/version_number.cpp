#include "settings/version_number.h"

#include "foundation/number_conversion.h"

namespace zefa {

void VersionNumber::Parse(std::string_view text) {
  int *parts[] = {&major, &minor, &build};
  for (int *part : parts) *part = 0;
  for (int *part : parts) {
    *part = static_cast<int>(TextToLong(text));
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
