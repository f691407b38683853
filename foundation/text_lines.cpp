#include "foundation/text_lines.h"

namespace zefa {

std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

}  // namespace zefa
