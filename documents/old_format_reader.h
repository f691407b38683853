#pragma once
// Converting documents and configurations of the old layout (program
// versions 4 and 5): a fixed separator of target, stripper, two dipoles
// around a wedge, a Wien filter and seven detector materials, described by
// flat sections. The text is mapped onto the current model, which is then
// saved in the current layout; nothing is written in the old one.

#include <string>
#include <vector>

#include "documents/experiment_reader.h"

namespace zefa {

// The line the old layout describes.
inline constexpr const char* kOldLayoutBlocks = "DWDNMMMMMMM";

// Replaces the current experiment (or spectrometer) by the one of the old
// text; refused like the reader refuses a damaged file or a value its key
// cannot take (documents/value_reader.h), with the experiment unchanged.
// What was passed over or taken otherwise than written (the old method codes,
// the slits the old separator centred) is told the user as the reader tells
// it, and given in `notes`.
DocumentReadResult ReadOldFormatText(std::string text, bool configOnly, std::vector<std::string>* notes = nullptr);

}  // namespace zefa
