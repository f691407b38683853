/*
 * Describes a spectrum file by dimension, format kind and word kind, builds its fixed-layout
 * header and axis bytes, and looks after the open handle. The setters all end in Derive, which
 * keeps the binary flag, type code and word size in step with those three choices. Multi-byte
 * numbers pass through the little-endian helpers, so the layout does not depend on the host. A
 * file opened for replacement reaches its place only through Close, whose result has to be
 * checked.
 */
#include "tools/spectra/spectrum_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/system/atomic_file_writer.h"
#include "platform/system/user_channel.h"
#include "tools/spectra/binary_rows.h"

namespace zefa {
namespace {

// Both tables are indexed by word kind, so their order must follow its values.
constexpr const char* kWordKindNames[] = {"word", "long", "float", "double"};
constexpr const char* kWordKindCodes[] = {"I*2", "I*4", "F*4", "D*8"};

// Word kind each format kind implies, by dimension; -1 where the kind keeps it.
constexpr int kKindWordKinds1D[] = {kFloatValues, kFloatValues, kLongValues, kLongValues, kLongValues, kLongValues};
constexpr int kKindWordKinds2D[] = {kWordValues, kWordValues, kFloatValues, kWordValues,
                                    kWordValues, kWordValues, kWordValues};

bool ValidWordKind(int wordKind) { return wordKind >= 0 && wordKind <= kDoubleValues; }

void PutDouble(unsigned char* at, double value) {
  std::uint64_t bits = 0;
  // The bit pattern is copied with memcpy because reading a double through an integer pointer is
  // undefined in C++.
  std::memcpy(&bits, &value, sizeof bits);
  PutLittle(at, bits, 8);
}

double GetDouble(const unsigned char* at) {
  const std::uint64_t bits = GetLittle(at, 8);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

const char* WordKindName(int wordKind) { return ValidWordKind(wordKind) ? kWordKindNames[wordKind] : ""; }
const char* WordKindCode(int wordKind) { return ValidWordKind(wordKind) ? kWordKindCodes[wordKind] : ""; }

// Bytes 0 to 3 stay zero and Decode skips them. The two counts have 16 bits each, so they must lie
// in 0..65535 to come back unchanged.
std::array<unsigned char, SpectrumAxes::kSize> SpectrumAxes::Encode() const {
  std::array<unsigned char, kSize> bytes{};
  PutLittle(&bytes[4], static_cast<std::uint16_t>(nx), 2);
  PutLittle(&bytes[6], static_cast<std::uint16_t>(ny), 2);
  PutDouble(&bytes[8], xmin);
  PutDouble(&bytes[16], xmax);
  PutDouble(&bytes[24], ymin);
  PutDouble(&bytes[32], ymax);
  return bytes;
}

SpectrumAxes SpectrumAxes::Decode(const unsigned char* bytes) {
  SpectrumAxes axes;
  axes.nx = static_cast<int>(GetLittle(bytes + 4, 2));
  axes.ny = static_cast<int>(GetLittle(bytes + 6, 2));
  axes.xmin = GetDouble(bytes + 8);
  axes.xmax = GetDouble(bytes + 16);
  axes.ymin = GetDouble(bytes + 24);
  axes.ymax = GetDouble(bytes + 32);
  return axes;
}

std::int32_t SpectrumRunHeader::Int(int offset) const {
  // Going through the unsigned 32-bit type keeps the sign: -1 is stored as four 0xFF bytes and
  // read back as -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLittle(&bytes_[offset], 4)));
}

void SpectrumRunHeader::SetInt(int offset, std::int32_t value) {
  PutLittle(&bytes_[offset], static_cast<std::uint32_t>(value), 4);
}

std::uint16_t SpectrumRunHeader::Word(int offset) const {
  return static_cast<std::uint16_t>(GetLittle(&bytes_[offset], 2));
}

void SpectrumRunHeader::SetWord(int offset, std::uint16_t value) { PutLittle(&bytes_[offset], value, 2); }

std::string SpectrumRunHeader::Text(int offset, int width) const {
  std::string text = Field(offset, width);
  // The length 2 is needed to get the zero byte into the search set. The text ends at the first
  // blank or zero, so a padded "X_Y" comes back bare, but "RUN = 12" would give only "RUN"; Field
  // returns the whole width.
  return text.substr(0, text.find_first_of(std::string(" \0", 2)));
}

std::string SpectrumRunHeader::Field(int offset, int width) const {
  return std::string(reinterpret_cast<const char*>(&bytes_[offset]), static_cast<std::size_t>(width));
}

// Cuts the text to width or pads it with blanks; no terminating zero is written, so readers must
// know the width.
void SpectrumRunHeader::SetText(int offset, int width, const std::string& text) {
  for (int i = 0; i < width; ++i)
    bytes_[offset + i] = static_cast<std::size_t>(i) < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
}

G_spectre::G_spectre(int dimension, int kind, int wordKind) { Set(dimension, kind, wordKind); }

G_spectre::~G_spectre() { Close(); }

void G_spectre::Set(int dimension, int kind, int wordKind) {
  dimension_ = dimension;
  kind_ = kind;
  // An invalid word kind falls back to float, so later size and name lookups have a valid one.
  wordKind_ = ValidWordKind(wordKind) ? wordKind : kFloatValues;
  Derive();
}

// Replaces the word kind by the one the table gives for this dimension; a kind outside the table
// leaves the word kind as it was.
void G_spectre::SetKind(int kind) {
  kind_ = kind;
  if (Is1D() && kind >= 0 && kind < static_cast<int>(std::size(kKindWordKinds1D))) wordKind_ = kKindWordKinds1D[kind];
  if (Is2D() && kind >= 0 && kind < static_cast<int>(std::size(kKindWordKinds2D))) wordKind_ = kKindWordKinds2D[kind];
  Derive();
}

void G_spectre::SetDimensionAndKind(int dimension, int kind) {
  // The dimension is set first because SetKind uses it to choose the table.
  dimension_ = dimension;
  SetKind(kind);
}

// Copies the description and names but not the handle or the pending replacement, which stay with
// the other object.
void G_spectre::CopyFrom(const G_spectre& other) {
  Set(other.dimension_, other.kind_, other.wordKind_);
  fileName_ = other.fileName_;
  histogramName = other.histogramName;
  title = other.title;
  secondTitle = other.secondTitle;
}

void G_spectre::Derive() {
  const bool binary2D = Is2D() && kind_ >= 1 && kind_ <= 3;
  const bool binary1D = Is1D() && (kind_ == 3 || kind_ == 4);
  binary_ = binary2D || binary1D ? 1 : 0;
  // One decimal digit per property: a binary 2D spectrum of kind 3 with word kind 0 gives 1000 +
  // 200 + 0 + 3 = 1203.
  code_ = binary_ * 1000 + dimension_ * 100 + wordKind_ * 10 + kind_;
  wordSize_ = wordKind_ == kWordValues ? 2 : wordKind_ == kDoubleValues ? 8 : 4;
}

int G_spectre::SetHandle(int value) {
  // An open handle is never overwritten; the caller gets back the one in force, which may differ
  // from the value passed.
  if (handle_ < 0) handle_ = value;
  return handle_;
}

// Returns the current handle if one is open. Otherwise the new descriptor belongs to replacement_,
// so it must not be closed separately; on failure only writeError_ changes.
int G_spectre::OpenForReplacement() {
  if (handle_ >= 0) return handle_;
  auto replacement = std::make_unique<AtomicFileWriter>(fileName_);
  if (replacement->Failed()) {
    writeError_ = replacement->Error();
    return -1;
  }
  replacement_ = std::move(replacement);
  writeError_.clear();
  return handle_ = replacement_->Descriptor();
}

void G_spectre::SetWriteFailed(const std::string& reason) {
  // Without a pending replacement there is no writer to mark, so the reason is dropped.
  if (!replacement_) return;
  replacement_->SetFailed(reason);
  writeError_ = replacement_->Error();
}

bool G_spectre::Close() {
  bool placed = true;
  // The error text is fetched before reset() destroys the writer. This branch skips ::close, as
  // the descriptor is the writer's own.
  if (replacement_) {
    placed = replacement_->Commit() == FileReplaceResult::kWritten;
    writeError_ = replacement_->Error();
    replacement_.reset();
  } else if (handle_ >= 0 && handle_ != kSpectrumTextOk) {
    ::close(handle_);
  }
  // Resetting the handle makes a second Close, such as the one in the destructor, do nothing and
  // return true.
  handle_ = kClosedHandle;
  return placed;
}

// Starts from a fresh header, so whatever the caller had set in it is lost. Each call uses up one
// run number.
void FillRunHeader(SpectrumRunHeader& header, const G_spectre& spectre) {
  using H = SpectrumRunHeader;
  header = SpectrumRunHeader();
  const bool twoD = spectre.Is2D();
  const int run = gSpectrumRunNumber;
  // This header uses the number read above; after 9999 the next one is 1, which keeps it within
  // the four places of the run text.
  if (++gSpectrumRunNumber > 9999) gSpectrumRunNumber = 1;
  header.SetWord(H::kHeaderWord, 3);
  header.SetInt(H::kRunNumber, run);
  char text[32];
  std::snprintf(text, sizeof text, "RUN = %-4d", run);
  header.SetText(H::kRunText, 16, text);
  header.SetInt(34, 1);
  header.SetText(H::kDimensionText, 2, twoD ? "2D" : "1D");
  header.SetText(H::kName, H::kNameWidth, twoD ? "X_Y" : "X");

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  header.SetText(H::kDate, H::kDateWidth, text);
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  header.SetText(H::kTime, H::kTimeWidth, text);

  header.SetInt(86, 1);
  header.SetInt(90, 32767);
  header.SetInt(94, twoD ? 32767 : 0);
  header.SetInt(H::kBits, spectre.WordSize() * 8);
  header.SetText(H::kWordCode, 4, WordKindCode(spectre.WordKind()));
  // Axis sizes and limits are not taken from spectre; they are zero on return.
  for (int offset : {H::kNx, H::kNy, H::kXmin, H::kYmin, H::kXmax, H::kYmax}) header.SetInt(offset, 0);
  header.SetText(H::kXTitle, H::kXTitleWidth, "X");
  header.SetText(H::kYTitle, H::kYTitleWidth, twoD ? "Y" : "Events");
  header.SetWord(H::kEndWord, 1);
}

void ShowSpectrumError(const char* text) { User().MessageBox(text, kSpectrumCaption, mb::kOk | mb::kIconError); }

void ShowSpectrumError(const char* text, const std::string& why) {
  // The joined string is a temporary that lives until the call ends, so its c_str() stays valid
  // for the message box.
  ShowSpectrumError(why.empty() ? text : (text + ("\n" + why)).c_str());
}

}  // namespace zefa
