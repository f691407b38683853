#pragma once
// Tidying of printed numbers and the token readers of the text data files.
//
// A line ends at NUL, '\n' or '\r'. Tokens are separated by blank, tab and the
// characters "(),[]{|}". A token whose first character lies between 'B' and 'y'
// is a word, not a number; the readers answer -777 (kAbsent) for a word or a
// missing value. Readers are chained: each takes the position the previous one
// returned, and nullptr means that nothing follows on the line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zefa {

// Removes trailing zeros, a needless decimal point and the leading zero of a
// two-digit exponent ("1.200000e+05" -> "1.2e+5", "12.50%" -> "12.5%").
// Removed characters become `fill`: with '\0' the text gets shorter, with a
// blank it keeps its length and ends in blanks. Returns 1 when the text held a '%'.
int TrimNumberText(std::string& text, char fill = '\0');
// The shortest text that reads back as exactly `value` ("0.1", "4.52167123", "1e-05").
std::string RoundTripNumberText(double value);
// A text printed from `value` when it reads back as exactly the value (or the
// value is not finite), else the value's round-trip text: what a file keeps
// reads back unchanged.
std::string ExactPrintedText(std::string printed, double value);
// The same for the value printed with `format` ("%.4f").
std::string ExactNumberText(const char* format, double value);
// The value with `digits` significant digits, in the form four digits give it: "1.953e+06",
// "1.000001e+06" (seven digits), "2.5".
std::string SignificantDigitsText(double value, int digits);
// The value as a message names it: with twelve digits where they read back exact, else with
// every digit it needs ("2000000", "1e-21", "9.999999999999998"), so that no change is hidden.
std::string NoteNumberText(double value);
// The value whose decimal text is the shortest text of `value` with its point moved
// `places` to the right: 1e-21 moved 22 places is 10 exactly, where a product is not.
double ShiftedDecimalPoint(double value, int places);

// First non-separator at or after `position`; nullptr at the end of the line.
const char* SkipSeparators(const char* position);
// First separator at or after `position`; nullptr when the line ends first.
const char* FindSeparator(const char* position);
// First `c` before the end of the line; nullptr when there is none.
const char* FindCharInLine(const char* position, char c);

// Read the next token into `out` and return the separator after it (nullptr
// when the token runs to the end of the line). With no position `out` is left
// alone. Missing value, word, NaN or infinity: -777, except that ReadShortToken
// gives 0 for a missing value.
const char* ReadIntToken(int& out, const char* position);
const char* ReadShortToken(std::int16_t& out, const char* position);
const char* ReadDoubleToken(double& out, const char* position);
const char* ReadFloatToken(float& out, const char* position);
// Strict form for files that must hold numbers: reads the next token, which
// must be a finite decimal number as a whole ("1.5x", "0x10", words and NaN
// are refused), and
// moves `position` past it (nullptr at the end of the line). False, with both
// left alone, when the line holds no such token.
bool ReadNumberToken(const char*& position, double& value);
// True when the next token reads whole as a number that is not finite ("inf",
// "-nan", "1e400"): a number no reader takes, unlike a word.
bool IsNonFiniteNumberToken(const char* position);
// A field that holds one such number and nothing else but separators; nullopt otherwise.
std::optional<double> ReadNumberField(std::string_view text);

// Position after the first '"' of the text; nullptr when there is none.
const char* ReadQuotedText(const char* position);
// Text between the first two '"': the closing quote is overwritten by NUL in the
// source, the text is copied into `destination` when it is shorter than 99
// characters, and the position after the closing quote is returned (nullptr
// when there are not two quotes).
char* ReadQuotedText(std::string& destination, char* position);

// Next word into `destination`, at most limit + 1 characters. Returns the
// character that ended the word (the line end itself, possibly NUL), or the
// last copied character when the limit stopped the copy; nullptr when no word
// is left on the line (destination untouched).
const char* ReadWord(std::string& destination, const char* position, int limit);

// Mode 0: removes trailing blanks. Mode 1: removes every blank before the end
// or the first newline, and the text ends where the newline was. Only ' '
// counts as a blank. Returns the new length.
int StripBlanks(std::string& text, int mode);

// First NUL, '\n' or ';'.
const char* FindLineEndOrSemicolon(const char* position);
// First NUL, '\n', ':' or ';'.
const char* FindLineEndOrColon(const char* position);

// Lowers 'A'..'Z' up to the end of the text or its first newline.
std::string& LowerCaseLine(std::string& text);

}  // namespace zefa
