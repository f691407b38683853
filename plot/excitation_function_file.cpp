/*
 * Builds the default excitation-function file name from the reaction's texts, for example
 * "48Ca_238U_FR_4n.zexf", and filters the joined name before adding the extension.
 */
#include "plot/excitation_function_file.h"

#include "foundation/text_format.h"

namespace zefa {
namespace {

// The text without what could leave its folder.
std::string FileNameComponent(const std::string& text) {
  std::string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the unsigned cast, bytes from 0x80 up could be negative and would be dropped as
    // control characters.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') continue;
    // Two adjacent dots go together while a single one stays: "a...b" becomes "a.b".
    if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
      ++i;
      continue;
    }
    kept += static_cast<char>(c);
  }
  return kept;
}

}  // namespace

std::string DefaultExcitationFunctionName(const std::string& beam, int targetA, const std::string& material,
                                          bool fusionFission, const std::string& residue) {
  const std::string name =
      Format("%s_%d%s_%s_%s", beam.c_str(), targetA, material.c_str(), fusionFission ? "FF" : "FR", residue.c_str());
  return FileNameComponent(name) + ".zexf";
}

}  // namespace zefa
