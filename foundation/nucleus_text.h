#pragma once
// Helpers shared by the readers of nucleus texts ("238U", "58Ni 28+27+").

#include <string>

namespace zefa {

// Position of the first NUL, newline or ';' of the text, or its length.
size_t NucleusTextEnd(const std::string& text);

// The integer at the start of the text (as atoi reads it), clamped to
// -99999..99999 so that no number of a nucleus text overflows.
int ReadNucleusNumber(const char* text);

// Reads the leading mass number of a nucleus text from the position: skips blanks and
// signs, reads the digits and the blanks and signs after them, leaving the position at
// the symbol. False when the text ends first or the mass number is 0 (massNumber then
// keeps its starting value); without digits massNumber is unchanged and true is returned.
bool ReadMassNumber(const std::string& text, size_t end, size_t& position, int& massNumber);

// Upper-cases the symbol's first character and lower-cases its second, in the text.
void CorrectSymbolCase(std::string& text, size_t position, size_t end);

// The character at the position, or NUL at or past the end.
inline char CharBefore(const std::string& text, size_t position, size_t end) {
  return position < end ? text[position] : '\0';
}

}  // namespace zefa
