#pragma once
// The key lines of a written document whose value starts with a number, and
// the document with one such value replaced: what the number sweeps of the
// document tests and benchmarks set in turn.

#include <cstdlib>
#include <string>
#include <vector>

namespace zefa::testing {

// A key line of a document: its index, section, key text and where its value starts.
struct NumberLine {
  std::size_t index;
  std::string section;
  std::string key;
  std::size_t valueStart;
};

// The lines of a text split at line feeds.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The key lines whose value starts with a number, outside the data, calculation and cross-section sections.
inline std::vector<NumberLine> NumberLines(const std::vector<std::string>& lines) {
  std::vector<NumberLine> found;
  std::string section;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with('[')) {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    if (section.empty() || section.ends_with("CurvedProfile") || section.ends_with("CustomShape") ||
        section.starts_with("DiffCS") || section == "Calculations" || section == "cross sections")
      continue;
    const std::size_t equal = line.find('=');
    if (equal == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(' ', equal + 1);
    if (value == std::string::npos) continue;
    char* end = nullptr;
    std::strtod(line.c_str() + value, &end);
    if (end == line.c_str() + value) continue;
    std::string key = line.substr(0, equal);
    key.erase(0, key.find_first_not_of(' '));
    key.erase(key.find_last_not_of(' ') + 1);
    found.push_back({i, section, key, value});
  }
  return found;
}

// A text and where each of its lines starts, for replacing values.
class NumberLineText {
 public:
  explicit NumberLineText(std::string text) : text_(std::move(text)), lines_(SplitLines(text_)) {
    starts_.push_back(0);
    for (const std::string& line : lines_) starts_.push_back(starts_.back() + line.size() + 1);
  }
  const std::string& Text() const { return text_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The text with the value of the line replaced.
  std::string WithValue(const NumberLine& line, const std::string& value) const {
    const std::size_t start = starts_[line.index] + line.valueStart;
    const std::size_t end = text_.find('\n', start);
    return text_.substr(0, start) + value + (end == std::string::npos ? "" : text_.substr(end));
  }

 private:
  std::string text_;
  std::vector<std::string> lines_;
  std::vector<std::size_t> starts_;
};

}  // namespace zefa::testing
