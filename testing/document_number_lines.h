#pragma once
// The key lines of a written document whose value starts with a number, and
// the document with one such value replaced: what the number sweeps of the
// document tests and benchmarks set in turn.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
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

// The text of the lines, each ended by a line feed.
inline std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The lines of a written document but its date and time, which each save writes anew.
inline std::vector<std::string> LinesButStamp(const std::string& text) {
  std::vector<std::string> kept;
  for (std::string& line : SplitLines(text))
    if (line.find(" Date = ") == std::string::npos && line.find(" Time = ") == std::string::npos)
      kept.push_back(std::move(line));
  return kept;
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

// A number of a key line's value: where it starts in the line and its length.
struct NumberPlace {
  std::size_t start;
  std::size_t length;
  std::size_t place;  // counted from 0 in the value
};

// The numbers of the line's value before its comment that start after a
// separator (',' or ' '), in order; a number glued to letters, as the mass
// number of a nucleus, included.
inline std::vector<NumberPlace> NumbersOf(const std::string& line, std::size_t valueStart) {
  std::vector<NumberPlace> numbers;
  const std::size_t end = std::min(line.find(';'), line.size());
  for (std::size_t i = valueStart; i < end; ++i) {
    if (i > valueStart && line[i - 1] != ',' && line[i - 1] != ' ') continue;
    char* parsed = nullptr;
    std::strtod(line.c_str() + i, &parsed);
    const std::size_t length = static_cast<std::size_t>(parsed - (line.c_str() + i));
    if (length == 0 || line[i + length - 1] < '0' || line[i + length - 1] > '9') continue;
    numbers.push_back({i, length, numbers.size()});
    i += length - 1;
  }
  return numbers;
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
  // The text with a number of the line replaced.
  std::string WithNumber(const NumberLine& line, const NumberPlace& number, const std::string& value) const {
    const std::size_t start = starts_[line.index] + number.start;
    return text_.substr(0, start) + value + text_.substr(start + number.length);
  }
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
