#pragma once
// The sections of a wedge's curved profile or custom shape kept inside a
// document ("W1_CurvedProfile", "W1_CustomShape"): the numbers of their
// lines, read as the value reader reads a key's numbers.

#include <optional>
#include <string>
#include <string_view>

#include "documents/document_text.h"

namespace zefa {

// The first line of the section that cannot be read: the point count of the
// header's sixth line (a whole number from 16 to 1024) and the four numbers
// after it; each point line's index (a whole number up to the count), x,
// thickness, height and, when there, tangent; every index from 0 to the count
// once. A hexadecimal number, a unicode minus or a number beyond the
// document's bound is none.
std::optional<std::string> ProfileSectionFault(const DocumentText& text, const SectionLinesSpan& span,
                                               std::string_view name);

}  // namespace zefa
