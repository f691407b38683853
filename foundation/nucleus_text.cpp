/*
 * Splits a nucleus text into its parts for parsers that walk it with a position. NucleusTextEnd
 * fixes the limit first, and the other helpers then stay below it when they index the text.
 */
#include "foundation/nucleus_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zefa {

size_t NucleusTextEnd(const std::string& text) {
  // The explicit length 3 keeps the NUL in the search set; npos, the largest size_t, yields to the
  // text's length.
  return std::min(text.find_first_of(std::string("\n;\0", 3)), text.size());
}

int ReadNucleusNumber(const char* text) {
  constexpr long kLimit = 99999;
  return static_cast<int>(std::clamp(std::strtol(text, nullptr, 10), -kLimit, kLimit));
}

bool ReadMassNumber(const std::string& text, size_t end, size_t& position, int& massNumber) {
  while (position < end && text[position] < '0') ++position;
  if (position >= end) return false;
  // The text starts with the symbol, so massNumber keeps the caller's value.
  if (!std::isdigit(static_cast<unsigned char>(text[position]))) return true;
  const int value = ReadNucleusNumber(text.c_str() + position);
  if (value == 0) return false;
  massNumber = value;
  while (position < end && text[position] <= '9') ++position;
  // For "238 U 92" the position now stands at "U" and massNumber is 238.
  return position < end;
}

void CorrectSymbolCase(std::string& text, size_t position, size_t end) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (position < end && std::islower(at(position)))
    text[position] = static_cast<char>(std::toupper(at(position)));
  if (position + 1 < end && std::isupper(at(position + 1)))
    text[position + 1] = static_cast<char>(std::tolower(at(position + 1)));
}

}  // namespace zefa
