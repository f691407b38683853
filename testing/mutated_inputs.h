#pragma once
// Deterministic variants of a sound input for the readers' mutation tests:
// cut texts, flipped bytes, huge and non-finite numbers in place of numbers,
// duplicated and missing lines, empty and binary texts. The same seed gives
// the same variants on every run.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace zefa::testing {

inline std::vector<std::string> MutatedInputs(const std::string& sound, int count, unsigned seed = 20261213) {
  static const char* const kNumbers[] = {"nan", "-inf", "inf", "1e999", "-1e308", "99999999999999999999",
                                         "-2147483649", "2147483648", "0", "-0.0e-400"};
  std::mt19937 random(seed);
  auto below = [&random](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  // The start of each line.
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < sound.size(); ++i)
    if (sound[i] == '\n' && i + 1 < sound.size()) starts.push_back(i + 1);
  auto lineAt = [&](std::size_t k) {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : sound.size();
    return std::pair<std::size_t, std::size_t>(starts[k], end - starts[k]);
  };

  std::vector<std::string> variants;
  variants.reserve(static_cast<std::size_t>(count));
  variants.push_back("");
  while (static_cast<int>(variants.size()) < count) {
    std::string text = sound;
    switch (variants.size() % 6) {
      case 0:  // cut
        text.resize(below(sound.size() + 1));
        break;
      case 1:  // flipped bytes
        for (std::size_t f = 0, n = 1 + below(4); f < n && !text.empty(); ++f)
          text[below(text.size())] = static_cast<char>(below(256));
        break;
      case 2: {  // a number replaced by a huge or non-finite one
        for (std::size_t tries = 0; tries < 20; ++tries) {
          const std::size_t at = below(text.size());
          if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            std::size_t end = at;
            while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
            text.replace(at, end - at, kNumbers[below(std::size(kNumbers))]);
            break;
          }
        }
        break;
      }
      case 3: {  // a line given twice
        const auto [start, length] = lineAt(below(starts.size()));
        text.insert(start, sound.substr(start, length));
        break;
      }
      case 4: {  // a line missing
        const auto [start, length] = lineAt(below(starts.size()));
        text.erase(start, length);
        break;
      }
      case 5:  // binary bytes
        text.assign(below(512), '\0');
        for (char& c : text) c = static_cast<char>(below(256));
        break;
    }
    variants.push_back(std::move(text));
  }
  return variants;
}

}  // namespace zefa::testing
