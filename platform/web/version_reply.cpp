/*
 * Reads a reply strictly from left to right with one shared position, which the Skip helpers
 * advance, and refuses the whole reply at the first mismatch.
 */
#include "platform/web/version_reply.h"

namespace zefa::web {
namespace {

constexpr std::size_t kMaxDigits = 5;
constexpr std::size_t kMaxDateLength = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }

// Moves past 1 to kMaxDigits digits; false when there are none or too many.
bool SkipNumber(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  // The loop passes over the whole run of digits, so "123456" is refused rather than cut to five.
  return at > start && at - start <= kMaxDigits;
}

bool SkipChar(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<VersionAnnouncement> ParseVersionReply(std::string_view reply) {
  std::size_t at = 0;
  if (!SkipNumber(reply, at) || !SkipChar(reply, at, '.') || !SkipNumber(reply, at) || !SkipChar(reply, at, '.') ||
      !SkipNumber(reply, at))
    return std::nullopt;
  const std::size_t versionEnd = at;
  if (!SkipChar(reply, at, '\r') || !SkipChar(reply, at, '\n')) return std::nullopt;
  std::string_view date = reply.substr(at);
  // Only one line end is dropped. From "x\r\n\r\n" the date keeps "x\r\n", whose carriage return
  // then fails the printable check.
  if (date.ends_with("\r\n"))
    date.remove_suffix(2);
  else if (date.ends_with('\n'))
    date.remove_suffix(1);
  if (date.empty() || date.size() > kMaxDateLength) return std::nullopt;
  for (char c : date)
    if (!IsPrintable(c)) return std::nullopt;
  return VersionAnnouncement{std::string(reply.substr(0, versionEnd)), std::string(date)};
}

}  // namespace zefa::web
