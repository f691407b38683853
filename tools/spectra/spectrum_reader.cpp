/*
 * Loads spectra in two steps: a header read establishes sizes, ranges and channel widths, then
 * channel reads fill the caller's spans. VOTH binary files are the exception: their text header is
 * only skipped. Text functions open the file anew on each call and return 777 on success. Binary
 * header reads leave an open handle in the descriptor and the row readers continue from it, so
 * they must come after the header read. Channel values pass through double before they are
 * narrowed to the target type.
 */
#include "tools/spectra/spectrum_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "platform/system/number_conversion.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_file_limits.h"
#include "foundation/number_text.h"
#include "tools/spectra/binary_rows.h"

namespace zefa {
namespace {

constexpr int kVOTHHeaderLines = 6;
constexpr std::size_t kLongestLine = 199;
// One less than the 16 characters of the name and x title fields, so a cut text still leaves a
// closing blank there.
constexpr std::size_t kLongestHeaderText = 15;
// The opening parenthesis is part of the marker, so skipping its length lands directly on the bin
// number.
constexpr const char* kBinContent = "SetBinContent(";

// Text lines of at most 199 characters, without their LF or CR LF.
class TextLines {
 public:
  explicit TextLines(const std::string& path) : file_(OpenRegularFileStream(path, kSpectrumFileLimit)) {}
  bool IsOpen() const { return file_ != nullptr; }
  // Needs an open file, so callers test IsOpen first. An empty line still counts as a line; only
  // the end of the file with nothing collected gives false, so a last line without LF is not lost.
  bool Next(std::string& line) {
    line.clear();
    int c = 0;
    // Unlocked: the stream is this object's alone, and large spectra are read a character at a time.
    while ((c = getc_unlocked(file_.get())) != EOF && c != '\n')
      if (line.size() <= kLongestLine) line += static_cast<char>(c);
    if (c == EOF && line.empty()) return false;
    // The loop keeps up to 200 characters, one above the limit, so that a 199-character line
    // followed by CR LF loses its CR here and nothing else. Longer lines are read to their end but
    // cut to 199.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLongestLine) line.resize(kLongestLine);
    return true;
  }
  void Skip(int count) {
    std::string line;
    for (int i = 0; i < count && Next(line); ++i) {
    }
  }

 private:
  RegularFileStream file_;
};

// Variables are preset to these sentinels before a token is read, so finding one afterwards means
// that no number was stored.
bool Absent(int value) { return value == kAbsent; }
bool Absent(double value) { return value == kAbsentValue; }

float ChannelToFloat(double value) {
  // NaN needs its own test because clamp would pass it through. The clamp comes before the cast
  // since a double outside the float range has no defined conversion; infinities become the
  // largest float of their sign.
  if (std::isnan(value)) return 0.0f;
  constexpr double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

// 0 for sizes a spectrum may have; kSpectrumFewChannels or kSpectrumTooLarge.
int CheckSize(long nx, long ny) {
  if (nx < 1 || ny < 1) return kSpectrumFewChannels;
  // Both sides are tested before the product, which therefore stays below 2^30. For example 8192 x
  // 8192 is exactly 2^26 cells and passes, while 8193 x 8192 is refused.
  if (nx > kMaxSpectrumChannels || ny > kMaxSpectrumChannels || nx * ny > kMaxSpectrumCells) return kSpectrumTooLarge;
  return 0;
}

// Keeps the two records in step: the axes hold the exact ranges, while the run header holds them
// as integers and loses fractions. A 1D spectrum has ny = 1 in the axes but 0 in the run header;
// ReadBinaryHeader turns that 0 back into 1.
void SetRanges(SpectrumAxes& axes, SpectrumRunHeader& header, int nx, int ny, double xmin, double xmax, double ymin,
               double ymax, bool oneD) {
  using H = SpectrumRunHeader;
  axes.nx = nx;
  axes.ny = ny;
  axes.xmin = xmin;
  axes.xmax = xmax;
  axes.ymin = ymin;
  axes.ymax = ymax;
  header.SetInt(H::kNx, nx);
  header.SetInt(H::kXmin, ClampToInt(xmin));
  header.SetInt(H::kXmax, ClampToInt(xmax));
  header.SetInt(H::kNy, oneD ? 0 : ny);
  header.SetInt(H::kYmin, oneD ? 0 : ClampToInt(ymin));
  header.SetInt(H::kYmax, oneD ? 0 : ClampToInt(ymax));
}

// The text between the first pair of double quotes at or after `from`, and the position after it.
bool QuotedText(const std::string& line, std::size_t from, std::string& text, std::size_t& end) {
  // On failure `text` and `end` stay as they were, which lets a caller preset a default title and
  // ignore the result.
  const std::size_t open = line.find('"', from);
  const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close == std::string::npos) return false;
  text = line.substr(open + 1, close - open - 1);
  end = close + 1;
  return true;
}

// "*** Dec 14 00:10:05 2026" into the date field as dd-mmm-yyyy and the time field.
void TakeVOTHDate(const std::string& line, SpectrumRunHeader& header) {
  using H = SpectrumRunHeader;
  std::istringstream words(line);
  std::string stars, month, day, time, year;
  // With fewer than five words the date and time fields keep what they held. A one-digit day gets
  // a leading zero, so "4" of Dec 2026 is stored as 04-Dec-2026.
  if (!(words >> stars >> month >> day >> time >> year)) return;
  if (day.size() == 1) day = "0" + day;
  header.SetText(H::kDate, H::kDateWidth, day.substr(0, 2) + "-" + month.substr(0, 3) + "-" + year.substr(0, 4));
  header.SetText(H::kTime, H::kTimeWidth, time);
}

// Each remaining line counts as one channel, and a line without a readable x counts as x = 0. The
// caller has already skipped the heading line.
int ReadPlain1DHeader(TextLines& lines, SpectrumAxes& axes, SpectrumRunHeader& header) {
  std::string line;
  long nx = 0;
  double xmin = 1e50, xmax = -1e50;
  while (lines.Next(line)) {
    if (++nx > kMaxSpectrumChannels) return kSpectrumTooLarge;
    double x = kAbsentValue;
    ReadDoubleToken(x, line.c_str());
    if (Absent(x)) x = 0;
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
  }
  if (nx < 2) return kSpectrumFewChannels;
  SetRanges(axes, header, static_cast<int>(nx), 1, xmin, xmax, 0, 0, true);
  // The positions are points, so n of them span n - 1 steps: x values 0, 2, 4, 6 give 6 / 3 = 2.
  // The check for two channels above also keeps the divisor from being zero.
  gSpectrumBinX = (xmax - xmin) / static_cast<double>(nx - 1);
  gSpectrumBinY = 0;
  return kSpectrumTextOk;
}

// The file states no sizes, so they come from the smallest and largest positions found; lines
// without two integers are passed over.
int ReadPlain2DHeader(TextLines& lines, SpectrumAxes& axes, SpectrumRunHeader& header) {
  std::string line;
  long xmin = std::numeric_limits<long>::max(), xmax = std::numeric_limits<long>::min();
  long ymin = xmin, ymax = xmax;
  while (lines.Next(line)) {
    int x = kAbsent, y = kAbsent;
    const char* position = ReadIntToken(x, line.c_str());
    ReadIntToken(y, position);
    if (Absent(x) || Absent(y)) continue;
    xmin = std::min<long>(xmin, x);
    xmax = std::max<long>(xmax, x);
    ymin = std::min<long>(ymin, y);
    ymax = std::max<long>(ymax, y);
  }
  // The start values are crossed, so xmax is still below xmin only when no line gave a position.
  if (xmax < xmin) return kSpectrumFewChannels;
  // Both ends count: positions 3 to 12 give 10 channels. Working in long keeps two int positions
  // far apart from overflowing before CheckSize can refuse them.
  const long nx = xmax - xmin + 1, ny = ymax - ymin + 1;
  if (const int refused = CheckSize(nx, ny)) return refused;
  SetRanges(axes, header, static_cast<int>(nx), static_cast<int>(ny), static_cast<double>(xmin),
            static_cast<double>(xmax), static_cast<double>(ymin), static_cast<double>(ymax), false);
  gSpectrumBinX = gSpectrumBinY = 1;
  return kSpectrumTextOk;
}

// Channel count and edges of one axis of a histogram constructor.
struct RootAxis {
  int bins = kAbsent;
  double low = kAbsentValue;
  double high = kAbsentValue;
};

// Reads "bins, low, high" from the position (moved on); 0 or the error code.
int ReadRootAxis(const char*& position, RootAxis& axis) {
  // A null position means there is nothing further to read on the line. After the upper edge it is
  // not an error here, because a 1D constructor may end there; ReadRootHeader tests it before it
  // reads the y axis.
  position = ReadIntToken(axis.bins, position);
  if (Absent(axis.bins)) return kRootNoChannelCount;
  if (position == nullptr) return kRootNoRange;
  position = ReadDoubleToken(axis.low, position);
  if (position == nullptr || Absent(axis.low)) return kRootNoRange;
  position = ReadDoubleToken(axis.high, position);
  if (Absent(axis.high)) return kRootNoRange;
  return axis.high > axis.low ? 0 : kRootEmptyRange;
}

int ReadRootHeader(TextLines& lines, G_spectre& spectre, SpectrumAxes& axes, SpectrumRunHeader& header) {
  const bool oneD = spectre.Is1D();
  const char* first = oneD ? "TH1F(" : "TH2F(";
  const char* second = oneD ? "TH1D(" : "TH2D(";
  std::string line;
  std::size_t at = std::string::npos;
  // Stops at the first line naming a constructor of the right dimension, with either float or
  // double contents. Name, title and axes are all taken from that one line, so text beyond its
  // 199-character cut is not seen.
  while (at == std::string::npos && lines.Next(line)) {
    at = line.find(first);
    if (at == std::string::npos) at = line.find(second);
  }
  if (at == std::string::npos) return kRootNoConstructor;

  std::string name, title;
  char* position = ReadQuotedText(name, line.data() + at);
  if (position == nullptr) return kRootNoName;
  position = ReadQuotedText(title, position);
  if (position == nullptr) return kRootNoTitle;
  const char* numbers = position;
  RootAxis x, y;
  if (const int error = ReadRootAxis(numbers, x)) return error;
  if (!oneD) {
    if (numbers == nullptr) return kRootNoChannelCount;
    if (const int error = ReadRootAxis(numbers, y)) return error;
  }
  if (oneD && x.bins < 2) return kSpectrumFewChannels;
  if (!oneD && x.bins < 2) return kRootFewChannelsX;
  if (!oneD && y.bins < 2) return kRootFewChannelsY;
  if (const int refused = CheckSize(x.bins, oneD ? 1 : y.bins)) return refused;

  // The descriptor's texts change only after sizes and ranges have passed, so a refused file
  // leaves them alone.
  spectre.histogramName = name;
  if (oneD) {
    spectre.title = title;
    SetRanges(axes, header, x.bins, 1, x.low, x.high, 0, 0, true);
    gSpectrumBinY = 0;
  } else {
    // The title is split at its first colon: "Counts:Energy" gives secondTitle "Counts" and title
    // "Energy". Without a colon the whole text goes to secondTitle and title is empty.
    const std::size_t colon = title.find(':');
    spectre.secondTitle = title.substr(0, colon);
    spectre.title = colon == std::string::npos ? std::string() : title.substr(colon + 1);
    SetRanges(axes, header, x.bins, y.bins, x.low, x.high, y.low, y.high, false);
    gSpectrumBinY = (y.high - y.low) / y.bins;
  }
  // Here the limits are outer edges, not channel positions, so the divisor is the bin count: 100
  // bins from 0 to 50 are 0.5 wide.
  gSpectrumBinX = (x.high - x.low) / x.bins;
  return kSpectrumTextOk;
}

// Reads a binary header record; false when the file ends first.
bool ReadHeaderBytes(int handle, unsigned char* bytes, std::size_t n) {
  int position = 0;
  return ReadRecords(handle, bytes, n, false, position) >= 0;
}

// The header of an opened SURPHER or BERUN file; 0 or an error code.
int ReadBinaryHeader(G_spectre& spectre, SpectrumAxes& axes, SpectrumRunHeader& header) {
  using H = SpectrumRunHeader;
  if (spectre.IsSurpher()) {
    unsigned char bytes[SpectrumAxes::kSize];
    if (!ReadHeaderBytes(spectre.Handle(), bytes, sizeof bytes)) return kSpectrumFewChannels;
    axes = SpectrumAxes::Decode(bytes);
    // A SURPHER file carries only the axis record, so a run header is made for it. SetRanges must
    // follow, since FillRunHeader leaves nx and the ranges to its caller.
    FillRunHeader(header, spectre);
    SetRanges(axes, header, axes.nx, axes.ny, axes.xmin, axes.xmax, axes.ymin, axes.ymax, false);
  } else {
    if (!ReadHeaderBytes(spectre.Handle(), header.Bytes(), H::kSize)) return kSpectrumFewChannels;
    // Only the low 16 bits of the stored counts are used: 0x00010400 is read as 0x0400 = 1024.
    axes.nx = header.Int(H::kNx) & 0xFFFF;
    axes.ny = header.Int(H::kNy) & 0xFFFF;
    if (axes.ny == 0) axes.ny = 1;
    axes.xmin = header.Int(H::kXmin);
    axes.xmax = header.Int(H::kXmax);
    axes.ymin = header.Int(H::kYmin);
    axes.ymax = header.Int(H::kYmax);
  }
  // Comes before the divisions below, so neither count can be zero there.
  if (const int refused = CheckSize(axes.nx, axes.ny)) return refused;
  // The limits are the first and last channel, both included, hence the + 1: 0 to 1023 in 1024
  // channels gives a width of 1.
  gSpectrumBinX = (axes.xmax - axes.xmin + 1) / axes.nx;
  gSpectrumBinY = (axes.ymax - axes.ymin + 1) / axes.ny;
  return 0;
}

// -4 with the message for a kind the text reader does not read.
int RefuseTextKind() {
  ShowSpectrumError("Error spectr format for ASCII-reading!");
  return -4;
}

int NotOpened() {
  ShowSpectrumError("Reading error!");
  return kSpectrumNotOpened;
}

// Reads one row of out.size() channels from the descriptor's handle. The buffer is sized by the
// file's word width rather than by T, so 1024 float channels take 4096 bytes whatever the target
// type. recordPosition is passed by reference, so that the caller can carry it from row to row. On
// failure the user sees a message, the result is -1 and `out` is not written.
template <typename T, typename Convert>
int ReadBinaryRow(G_spectre& spectre, std::span<T> out, int& recordPosition, Convert convert) {
  std::vector<unsigned char> bytes(out.size() * static_cast<std::size_t>(spectre.WordSize()));
  const bool open = spectre.IsBinary() && spectre.Handle() >= 0;
  const int read = open ? ReadRecords(spectre.Handle(), bytes.data(), bytes.size(), spectre.IsBERUN(), recordPosition) : -1;
  if (read < 0) {
    ShowSpectrumError("Reading error!");
    return -1;
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = convert(DecodeChannel(bytes.data(), i, spectre.WordKind()));
  return read;
}

// The value after a channel's position (0 when missing) as a channel of the matrix.
template <typename T, typename Convert>
T ReadValue(const char* position, Convert convert) {
  double value = kAbsentValue;
  ReadDoubleToken(value, position);
  return convert(Absent(value) ? 0.0 : value);
}

// Channel (x, y) of a VOTH or plain 2D text line; false when the reading stops there.
bool ReadCell(const std::string& line, int& x, int& y, const char*& value) {
  const char* position = ReadIntToken(x, line.c_str());
  if (position == nullptr) return false;
  value = ReadIntToken(y, position);
  return value != nullptr;
}

}  // namespace

std::int16_t ChannelToShort(double value) {
  if (std::isnan(value)) return 0;
  // The clamp keeps the narrowing cast in range, so 40000 becomes 32767; fractions are cut toward
  // zero, so 3.9 becomes 3.
  return static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
}

std::int32_t ChannelToLong(double value) { return ClampToInt(value); }

int ReadVOTHAsciiHeader(G_spectre& spectre, SpectrumAxes& axes, SpectrumRunHeader& header) {
  using H = SpectrumRunHeader;
  TextLines lines(spectre.FileName());
  if (!lines.IsOpen()) return kSpectrumNotOpened;
  std::string text[kVOTHHeaderLines];
  for (std::string& line : text) lines.Next(line);

  std::string name;
  std::size_t end = 0;
  if (!QuotedText(text[0], 0, name, end)) return kSpectrumNoName;
  const std::size_t open = text[0].find('(', end);
  const std::size_t close = open == std::string::npos ? open : text[0].find(')', open);
  if (close == std::string::npos) return kSpectrumNoSizes;
  const std::string sizes = text[0].substr(open + 1, close - open - 1);
  int nx = kAbsent, ny = kAbsent;
  // The inner call runs first and hands on its position, so nx is read before ny. A single number
  // in the parentheses means a 1D spectrum.
  ReadIntToken(ny, ReadIntToken(nx, sizes.c_str()));
  const int dimension = Absent(ny) ? 1 : 2;
  if (dimension == 1) ny = 1;

  int lineDimension = kAbsent;
  ReadIntToken(lineDimension, text[3].c_str());
  if (lineDimension != dimension) return kSpectrumBadDimension;
  const std::size_t blank = text[3].find(' ', text[3].find_first_not_of(' '));
  if (blank == std::string::npos) return kSpectrumNoWordKind;
  // The word kind starts right after the first blank behind the dimension, and three letters are
  // enough to tell the four names apart: "2 word" yields "wor".
  const std::string kindName = text[3].substr(blank + 1, 3);
  int wordKind = kWordValues;
  while (wordKind <= kDoubleValues && kindName != std::string(WordKindName(wordKind)).substr(0, 3)) ++wordKind;
  if (wordKind > kDoubleValues) return kSpectrumBadWordKind;

  std::string xTitle = "Param1", yTitle = "Param2";
  // The titles keep their defaults when the quotes are missing. The second one is looked for only
  // from a blank after the first closing quote, so the end of one title is not taken for the start
  // of the next.
  if (QuotedText(text[4], 0, xTitle, end) && dimension == 2) {
    const std::size_t next = text[4].find(' ', end);
    if (next != std::string::npos) QuotedText(text[4], next, yTitle, end);
  }
  if (nx < 1) return kSpectrumFewChannels;
  if (const int refused = CheckSize(nx, ny)) return refused;

  // Set comes after the last check, so a refused file leaves the descriptor as it was, and before
  // FillRunHeader, which builds the header from the descriptor. Kind 0 in 2D and kind 2 in 1D are
  // the pair that IsVOTHAscii recognises.
  spectre.Set(dimension, dimension == 2 ? 0 : 2, wordKind);
  FillRunHeader(header, spectre);
  header.SetText(H::kName, H::kNameWidth, name.substr(0, kLongestHeaderText));
  header.SetText(H::kXTitle, H::kXTitleWidth, xTitle.substr(0, kLongestHeaderText));
  if (dimension == 2) header.SetText(H::kYTitle, H::kYTitleWidth, yTitle.substr(0, kLongestHeaderText));
  TakeVOTHDate(text[1], header);
  // Channels are numbered from 0, so 1024 channels range from 0 to 1023 with a width of 1.
  SetRanges(axes, header, nx, ny, 0, nx - 1, 0, ny - 1, dimension == 1);
  gSpectrumBinX = gSpectrumBinY = 1;
  return kSpectrumTextOk;
}

int ReadTextHeader(G_spectre& spectre, SpectrumAxes& axes, SpectrumRunHeader& header) {
  if (spectre.IsVOTHAscii()) return ReadVOTHAsciiHeader(spectre, axes, header);
  TextLines lines(spectre.FileName());
  if (!lines.IsOpen()) return kSpectrumNotOpened;
  // Done before the contents are parsed, so the run counter advances even when the file is then
  // refused.
  FillRunHeader(header, spectre);
  if (spectre.IsRoot()) return ReadRootHeader(lines, spectre, axes, header);
  if (spectre.Is1D() && (spectre.Kind() == 0 || spectre.Kind() == 1)) {
    // The first line is a heading, not a channel. ReadText1D drops it too, and the two must agree.
    lines.Skip(1);
    return ReadPlain1DHeader(lines, axes, header);
  }
  if (spectre.Is2D() && (spectre.Kind() == 4 || spectre.Kind() == 5)) return ReadPlain2DHeader(lines, axes, header);
  return kSpectrumNotOpened;
}

// Leaves the handle just behind the text header, ready for the row readers, and returns it. No
// sizes or ranges are taken from the file.
int ReadVOTHBinaryHeader(G_spectre& spectre) {
  const int handle = OpenRegularFile(spectre.FileName(), kSpectrumFileLimit);
  // SetHandle refuses a new value while a handle is held. The file just opened is then closed so
  // that it does not leak, and the held handle is returned without reading a header again.
  if (spectre.SetHandle(handle) != handle) {
    if (handle >= 0) ::close(handle);
    return spectre.Handle();
  }
  if (handle < 0) return handle;
  unsigned char skipped[kVOTHBinaryHeaderBytes];
  if (!ReadHeaderBytes(handle, skipped, sizeof skipped)) {
    spectre.Close();
    return kSpectrumFewChannels;
  }
  return handle;
}

// The meaning of a good result depends on the format: 777 for text, the open handle for binary,
// where 0 is valid as well. Callers must therefore ask IsText before they judge the value.
int OpenAndReadHeader(G_spectre& spectre, SpectrumAxes& axes, SpectrumRunHeader& header) {
  if (spectre.IsText()) return ReadTextHeader(spectre, axes, header);
  if (spectre.IsVOTHBinary()) return ReadVOTHBinaryHeader(spectre);
  const int handle = OpenRegularFile(spectre.FileName(), kSpectrumFileLimit);
  if (spectre.SetHandle(handle) != handle) {
    if (handle >= 0) ::close(handle);
    return spectre.Handle();
  }
  if (handle < 0) return handle;
  if (const int error = ReadBinaryHeader(spectre, axes, header)) {
    // After an error the handle is given up, so the caller has nothing to close.
    spectre.Close();
    return error;
  }
  return handle;
}

int ReadBinaryRowAsFloat(G_spectre& spectre, std::span<float> out, int& recordPosition) {
  return ReadBinaryRow(spectre, out, recordPosition, ChannelToFloat);
}

int ReadBinaryRowAsShort(G_spectre& spectre, std::span<std::int16_t> out, int& recordPosition) {
  return ReadBinaryRow(spectre, out, recordPosition, ChannelToShort);
}

int ReadBinaryRowAsLong(G_spectre& spectre, std::span<std::int32_t> out, int& recordPosition) {
  return ReadBinaryRow(spectre, out, recordPosition, ChannelToLong);
}

int ReadText1D(G_spectre& spectre, std::span<float> x, std::span<float> y, const SpectrumAxes& axes) {
  const bool plain = spectre.Is1D() && (spectre.Kind() == 0 || spectre.Kind() == 1);
  if (!plain && !spectre.IsRootTH1() && !(spectre.IsVOTHAscii() && spectre.Is1D())) return RefuseTextKind();
  TextLines lines(spectre.FileName());
  if (!lines.IsOpen()) return NotOpened();
  // The shorter span sets the limit, so neither can be overrun.
  const std::size_t n = std::min(x.size(), y.size());
  std::string line;
  lines.Next(line);

  if (spectre.IsVOTHAscii()) {
    // The file lists channels by number, so all are preset and those it does not mention stay 0.
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = static_cast<float>(i);
      y[i] = 0;
    }
    bool dashes = line.starts_with("----");
    while (!dashes && lines.Next(line)) dashes = line.starts_with("----");
    if (!dashes) return -4;
    while (lines.Next(line)) {
      int i = kAbsent;
      const char* value = ReadIntToken(i, line.c_str());
      // Channel number -1 ends the list, as does a line with nothing after its number.
      if (i == -1 || value == nullptr) break;
      double v = kAbsentValue;
      ReadDoubleToken(v, value);
      if (i >= 0 && static_cast<std::size_t>(i) < n) y[static_cast<std::size_t>(i)] = ChannelToFloat(v);
    }
  } else if (spectre.IsRootTH1()) {
    for (std::size_t i = 0; i < n; ++i) {
      // Gives the centre of each bin: with 100 bins from 0 to 50, x[0] is 0.25 and x[99] is 49.75.
      // The width is the global one, so the last header read before this call must have been for
      // the same file.
      x[i] = ChannelToFloat((static_cast<double>(i) + 0.5) * gSpectrumBinX + axes.xmin);
      y[i] = 0;
    }
    // The line already read above is searched too, hence the test at the end. `continue` goes to
    // that test and so still moves on to the next line.
    do {
      const std::size_t at = line.find(kBinContent);
      if (at == std::string::npos) continue;
      int bin = kAbsent;
      const char* value = ReadIntToken(bin, line.c_str() + at + std::strlen(kBinContent));
      // ROOT counts bins from 1 and keeps 0 and n + 1 for underflow and overflow; those two have
      // no channel here and are skipped.
      if (bin < 1 || static_cast<std::size_t>(bin) > n) continue;
      if (value == nullptr) break;
      double v = kAbsentValue;
      ReadDoubleToken(v, value);
      y[static_cast<std::size_t>(bin - 1)] = ChannelToFloat(v);
    } while (lines.Next(line));
  } else {
    std::size_t k = 0;
    while (k < n && lines.Next(line)) {
      double first = kAbsentValue, second = kAbsentValue;
      ReadDoubleToken(second, ReadDoubleToken(first, line.c_str()));
      x[k] = ChannelToFloat(first);
      // Without a second number k stays put, so the next line overwrites this x. If the file ends
      // early, the remaining elements keep the caller's values.
      if (Absent(second)) continue;
      y[k++] = ChannelToFloat(second);
    }
  }
  return kSpectrumTextOk;
}

// Scans the file from its start for each row, so reading a matrix this way costs one pass per row;
// ReadText2DMatrix needs a single pass. Positions are used as they stand in the file, without
// subtracting the axis minimum.
int ReadText2DRow(G_spectre& spectre, std::span<std::int16_t> row, int r, const SpectrumAxes&) {
  const int kind = spectre.Kind();
  if (!spectre.Is2D() || (kind != 0 && kind != 4 && kind != 5)) return RefuseTextKind();
  TextLines lines(spectre.FileName());
  if (!lines.IsOpen()) return NotOpened();
  if (spectre.IsVOTHAscii()) lines.Skip(kVOTHHeaderLines);
  std::fill(row.begin(), row.end(), std::int16_t{0});
  std::string line;
  while (lines.Next(line)) {
    int x = kAbsent, y = kAbsent;
    const char* value = nullptr;
    if (!ReadCell(line, x, y, value) || x == -1) break;
    if (y == r && x >= 0 && static_cast<std::size_t>(x) < row.size())
      row[static_cast<std::size_t>(x)] = ReadValue<std::int16_t>(value, ChannelToShort);
  }
  return kSpectrumTextOk;
}

namespace {

// The whole matrix of a 2D text file; ROOT bin values through rootValue, the
// others through cellValue.
template <typename T, typename RootValue, typename CellValue>
int ReadText2DCells(G_spectre& spectre, std::span<T> matrix, const SpectrumAxes& axes, RootValue rootValue,
                    CellValue cellValue) {
  const int kind = spectre.Kind();
  if (!spectre.Is2D() || (kind != 0 && kind != 4 && kind != 5 && kind != 6)) return RefuseTextKind();
  TextLines lines(spectre.FileName());
  if (!lines.IsOpen()) return NotOpened();
  if (spectre.IsVOTHAscii()) lines.Skip(kVOTHHeaderLines);
  std::fill(matrix.begin(), matrix.end(), T{0});
  const long nx = axes.nx, ny = axes.ny;
  // Cells are stored row by row: with nx = 10, cell (3, 2) goes to index 23. Positions outside the
  // axes or the span are dropped, and a repeated cell keeps its last value.
  auto store = [&](long ix, long iy, T value) {
    if (ix < 0 || ix >= nx || iy < 0 || iy >= ny) return;
    const auto cell = static_cast<std::size_t>(iy * nx + ix);
    if (cell < matrix.size()) matrix[cell] = value;
  };

  std::string line;
  while (lines.Next(line)) {
    if (spectre.IsRootTH2()) {
      const std::size_t at = line.find(kBinContent);
      if (at == std::string::npos) continue;
      int bin = kAbsent;
      const char* value = ReadIntToken(bin, line.c_str() + at + std::strlen(kBinContent));
      if (value == nullptr) continue;
      const long g = bin, row = nx + 2;
      // ROOT numbers bins across rows of nx + 2, with underflow and overflow included. For nx = 10
      // the row is 12, so bin 27 gives 27 % 12 - 1 = 2 and 24 / 12 - 1 = 1, cell (2, 1). Underflow
      // becomes -1 and overflow nx or ny, which store drops.
      store(g % row - 1, ((g - g % row) / row) % (ny + 2) - 1, ReadValue<T>(value, rootValue));
      continue;
    }
    int x = kAbsent, y = kAbsent;
    const char* value = nullptr;
    // The first line outside the axis ranges ends the reading, which also covers a closing -1 in a
    // VOTH file, whose ranges start at 0. The axes must therefore come from this file's header
    // read.
    if (!ReadCell(line, x, y, value) || x < axes.xmin || x > axes.xmax || y < axes.ymin || y > axes.ymax) break;
    // File positions are shifted to start at 0: with xmin = 3, position 5 goes to column 2.
    store(x - ClampToInt(axes.xmin), y - ClampToInt(axes.ymin), ReadValue<T>(value, cellValue));
  }
  return kSpectrumTextOk;
}

}  // namespace

int ReadText2DMatrix(G_spectre& spectre, std::span<std::int16_t> matrix, const SpectrumAxes& axes) {
  // ROOT contents are capped at 32000 while the other formats may reach 32767, so 40000 becomes
  // 32000 or 32767 depending on the format. NaN passes through min unchanged and becomes 0 in
  // ChannelToShort.
  return ReadText2DCells(
      spectre, matrix, axes, [](double v) { return ChannelToShort(std::min(v, 32000.0)); }, ChannelToShort);
}

int ReadText2DMatrix(G_spectre& spectre, std::span<float> matrix, const SpectrumAxes& axes) {
  return ReadText2DCells(spectre, matrix, axes, ChannelToFloat, ChannelToFloat);
}

}  // namespace zefa
