/*
 * Turns numbers into short texts that read back unchanged, tidies printed ones, and scans the
 * lines of data files token by token. The int, short, double and float readers share one template,
 * which skips separators, finds the end of the token and hands it to a converter. The position it
 * returns feeds the next reader, until nullptr ends the chain. ReadNumberToken is strict instead:
 * it refuses a token that is not wholly a finite number and leaves the caller's variables alone.
 */
#include "foundation/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/constants.h"
#include "foundation/text_format.h"
#include "platform/system/number_conversion.h"

namespace zefa {
namespace {

bool IsLineEnd(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// strchr also finds the terminating NUL of its own list, so without the first test the end of the
// text would count as a separator and the scans would run past it.
bool IsSeparator(char c) { return c != '\0' && std::strchr(" \t(),[]{|}", c) != nullptr; }

// Character codes 66..121 ('B'..'y') start a word; 'A', 'z' and codes above
// 127 start a number.
bool IsWord(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 'B' && code <= 'y';
}

// End of the token that starts at `token`: its separator or the end of the line.
const char* TokenEnd(const char* token) {
  while (!IsLineEnd(*token) && !IsSeparator(*token)) ++token;
  return token;
}

template <typename Integer>
Integer ToInteger(std::string_view token) {
  // Clamping before the cast makes large values saturate instead of wrapping: "40000" read as a
  // 16-bit integer gives 32767.
  return static_cast<Integer>(std::clamp<long>(
      TextToLong(token), std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

// A value that is not finite is no value.
double ToDouble(std::string_view token) {
  const double value = TextToDouble(token);
  return std::isfinite(value) ? value : kAbsentValue;
}

float ToFloat(std::string_view token) {
  const double value = ToDouble(token);
  constexpr double kLargest = std::numeric_limits<float>::max();
  // Casting a double beyond the float range is undefined, so such a value becomes an infinity of
  // the same sign.
  if (std::abs(value) > kLargest)
    return std::copysign(std::numeric_limits<float>::infinity(), value);
  return static_cast<float>(value);
}

// A null position leaves `out` as it was, while a position with only separators left stores
// `missing`. For "5, 7" the first call gives 5 and returns the comma, the second gives 7 and
// returns nullptr, and a third changes nothing.
template <typename Value, typename Convert>
const char* ReadToken(Value& out, const char* position, Value missing, Convert convert) {
  if (position == nullptr) return nullptr;
  const char* token = SkipSeparators(position);
  if (token == nullptr) {
    out = missing;
    return nullptr;
  }
  const char* end = TokenEnd(token);
  out = IsWord(*token) ? static_cast<Value>(kAbsent)
                       : convert(std::string_view(token, static_cast<std::size_t>(end - token)));
  return IsSeparator(*end) ? end : nullptr;
}

}  // namespace

std::string RoundTripNumberText(double value) {
  char buffer[32];
  // Without a precision argument to_chars writes the shortest text that restores the value; for a
  // double that is at most 24 characters, so the buffer suffices.
  const std::to_chars_result printed = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, printed.ptr);
}

std::string ExactPrintedText(std::string printed, double value) {
  // The finite test comes first because a NaN never equals itself and would fail the comparison.
  if (!std::isfinite(value) || TextToDouble(printed) == value) return printed;
  return RoundTripNumberText(value);
}

std::string ExactNumberText(const char* format, double value) { return ExactPrintedText(Format(format, value), value); }

std::string NoteNumberText(double value) { return ExactNumberText("%.12g", value); }

std::string SignificantDigitsText(double value, int digits) {
  constexpr int kFormDigits = 4;
  // Four digits decide the form, `digits` only the precision. For 1000001 with seven digits, %.4g
  // gives "1e+06" but %.7g gives "1000001", so the value is printed again with %.6e as
  // "1.000001e+06".
  const bool exponent = Format("%.*g", kFormDigits, value).find('e') != std::string::npos;
  const std::string text = Format("%.*g", digits, value);
  return exponent && text.find('e') == std::string::npos ? Format("%.*e", digits - 1, value) : text;
}

double ShiftedDecimalPoint(double value, int places) {
  if (!std::isfinite(value)) return value;
  const std::string text = RoundTripNumberText(value);
  const std::size_t e = text.find_first_of("eE");
  // Only the exponent changes, so no rounding enters before the final conversion: 1e-21 moved 22
  // places becomes "1e1". A text without an exponent counts as exponent 0, so 0.15 moved 2 places
  // is read from "0.15e2".
  const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  return TextToDouble(text.substr(0, e) + "e" + std::to_string(exponent + places));
}

int TrimNumberText(std::string& text, char fill) {
  if (text.empty()) return 0;
  const std::size_t percent = text.find('%');
  std::size_t exponent = text.find('E');
  if (exponent == std::string::npos) exponent = text.find('e');

  // [0, end) is the number: a '%' is expected last.
  std::size_t end = text.size();
  if (percent != std::string::npos) {
    text[percent] = fill;
    --end;
  }
  std::string exponentPart;
  // npos exceeds any text length, so a number without an exponent skips this block.
  if (exponent < end) {
    exponentPart = text.substr(exponent, end - exponent);
    // Only a sign and two digits starting with 0 are shortened: "e+05" becomes "e+5", while "e-12"
    // and "e+100" stay.
    if (exponentPart.size() == 4 && exponentPart[2] == '0') exponentPart.erase(2, 1);
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(exponent),
              text.begin() + static_cast<std::ptrdiff_t>(end), fill);
    end = exponent;
  }

  const int hadPercent = percent != std::string::npos ? 1 : 0;
  const auto finish = [&] {
    // The first NUL marks where the removed characters begin; when there is none, the minimum
    // keeps the full length.
    if (fill == '\0') text.resize(std::min(text.find('\0'), text.size()));
    return hadPercent;
  };
  std::size_t kept = end;  // one past the last kept character
  // Zeros are dropped only when there is a decimal point, since those at the end of "100" carry
  // value.
  if (text.find('.') != std::string::npos) {
    std::size_t i = end;
    while (i > 1 && text[i - 1] == '0') text[--i] = fill;
    if (i <= 1) return finish();  // only zeros after the first character: nothing follows
    if (text[i - 1] == '.') text[--i] = fill;
    kept = i;
  }
  // The exponent moves left over filled characters, so the length does not change here.
  // "1.200000e+05" has its digits cut to "1.2" with kept = 3, then "e+5" goes to positions 3 to 5
  // and the NULs after it are cut off by finish.
  text.replace(kept, exponentPart.size(), exponentPart);
  if (hadPercent) text[kept + exponentPart.size()] = '%';
  return finish();
}

const char* SkipSeparators(const char* position) {
  if (position == nullptr) return nullptr;
  while (IsSeparator(*position)) ++position;
  return IsLineEnd(*position) ? nullptr : position;
}

const char* FindSeparator(const char* position) {
  if (position == nullptr) return nullptr;
  const char* end = TokenEnd(position);
  return IsSeparator(*end) ? end : nullptr;
}

const char* FindCharInLine(const char* position, char c) {
  if (position == nullptr) return nullptr;
  for (; !IsLineEnd(*position); ++position) {
    if (*position == c) return position;
  }
  return nullptr;
}

const char* ReadIntToken(int& out, const char* position) {
  return ReadToken(out, position, kAbsent, ToInteger<int>);
}

const char* ReadShortToken(std::int16_t& out, const char* position) {
  return ReadToken(out, position, std::int16_t{0}, ToInteger<std::int16_t>);
}

const char* ReadDoubleToken(double& out, const char* position) {
  return ReadToken(out, position, kAbsentValue, ToDouble);
}

bool ReadNumberToken(const char*& position, double& value) {
  const char* token = SkipSeparators(position);
  if (token == nullptr) return false;
  const char* end = TokenEnd(token);
  char* parsed = nullptr;
  const std::string text(token, end);
  // strtod itself would accept hexadecimal, so it has to be refused beforehand.
  if (text.find_first_of("xX") != std::string::npos) return false;  // hexadecimal
  const double read = std::strtod(text.c_str(), &parsed);
  // The parse must end exactly at the end of the token, which refuses a number with trailing
  // letters such as "12ab". Both outputs are set only after this test.
  if (parsed != text.c_str() + text.size() || !std::isfinite(read)) return false;
  value = read;
  position = IsSeparator(*end) ? end : nullptr;
  return true;
}

bool IsNonFiniteNumberToken(const char* position) {
  const char* token = SkipSeparators(position);
  if (token == nullptr) return false;
  const std::string text(token, TokenEnd(token));
  char* parsed = nullptr;
  // strtod returns an infinity on overflow, so "1e400" counts here as well as a written "inf".
  const double read = std::strtod(text.c_str(), &parsed);
  return parsed == text.c_str() + text.size() && !std::isfinite(read);
}

std::optional<double> ReadNumberField(std::string_view text) {
  const std::string field(text);
  const char* position = field.c_str();
  double value = 0;
  if (!ReadNumberToken(position, value)) return std::nullopt;
  // Separators may surround the number, but a second token refuses the field: "(1.5)" is read,
  // "1.5 2" is not.
  if (position != nullptr && SkipSeparators(position) != nullptr) return std::nullopt;
  return value;
}

const char* ReadFloatToken(float& out, const char* position) {
  return ReadToken(out, position, static_cast<float>(kAbsentValue), ToFloat);
}

const char* ReadQuotedText(const char* position) {
  if (position == nullptr) return nullptr;
  const char* quote = std::strchr(position, '"');
  return quote == nullptr ? nullptr : quote + 1;
}

char* ReadQuotedText(std::string& destination, char* position) {
  if (position == nullptr) return nullptr;
  char* opening = std::strchr(position, '"');
  if (opening == nullptr) return nullptr;
  char* closing = std::strchr(opening + 1, '"');
  if (closing == nullptr) return nullptr;
  *closing = '\0';
  constexpr std::ptrdiff_t kMaxQuotedLength = 99;
  // A longer text leaves `destination` with its old content, yet the position still moves past the
  // closing quote, so the caller cannot tell from the return value.
  if (closing - (opening + 1) < kMaxQuotedLength) destination.assign(opening + 1, closing);
  return closing + 1;
}

const char* ReadWord(std::string& destination, const char* position, int limit) {
  const char* p = SkipSeparators(position);
  if (p == nullptr) return nullptr;
  destination.clear();
  while (true) {
    destination.push_back(*p);
    // With limit 3, "abcdef" gives "abcd" and the position of the 'd', so a read continued from
    // there meets that character again.
    if (static_cast<int>(destination.size()) > limit) return p;
    ++p;
    if (IsLineEnd(*p) || IsSeparator(*p)) return p;
  }
}

int StripBlanks(std::string& text, int mode) {
  if (mode == 0) {
    const std::size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
  } else {
    // The cut at the newline comes first, so only blanks of the first line are left to erase.
    const std::size_t newline = text.find('\n');
    if (newline != std::string::npos) text.resize(newline);
    std::erase(text, ' ');
  }
  return static_cast<int>(text.size());
}

namespace {
// The NUL test must precede strchr, which would report NUL as found; the result points at the
// terminator when no stop occurs, and is null only for a null position.
const char* FindFirstOf(const char* position, const char* stops) {
  if (position == nullptr) return nullptr;
  while (*position != '\0' && std::strchr(stops, *position) == nullptr) ++position;
  return position;
}
}  // namespace

const char* FindLineEndOrSemicolon(const char* position) { return FindFirstOf(position, "\n;"); }

const char* FindLineEndOrColon(const char* position) { return FindFirstOf(position, "\n:;"); }

std::string& LowerCaseLine(std::string& text) {
  for (char& c : text) {
    if (c == '\n') break;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace zefa
