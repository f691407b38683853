#pragma once
// Spectrum files: the descriptor G_spectre (file name, dimension, format kind,
// word kind, open handle), the two fixed-layout records that travel with every
// spectrum (the 200-byte axis record and the 260-byte run header, both
// little-endian and coded field by field), the spectrum run counter and the
// channel widths that every header read sets.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/atomic_file_writer.h"

namespace zefa {

// Success code of text header reads and text writes.
inline constexpr int kSpectrumTextOk = 777;
// A file asking for more channels than a spectrum may hold.
inline constexpr int kSpectrumTooLarge = -23;
// At most this many channels along one axis, and this many cells in all.
inline constexpr int kMaxSpectrumChannels = 32767;
inline constexpr long kMaxSpectrumCells = 1L << 26;

// The text header of VOTH binary files, skipped by the readers.
inline constexpr int kVOTHBinaryHeaderBytes = 354;

inline constexpr const char* kSpectrumCaption = "\"ZEFA++\" -  Attention!";

// The file dialog's filter lists; the format kind is the position in the list.
inline constexpr const char* kSpectrumFilter1D =
    "1D: ASCII text  (*.txt)|*.txt|1D: ASCII text  (*.dat)|*.dat|1D: VOTH ASCII  (*.spa)|*.spa|"
    "1D: VOTH binary (*.spc)|*.spc|1D: BERUN /after FTP/ (*.1d)|*.1d|1D: ROOT - TH1F (*.root)|*.root";
inline constexpr const char* kSpectrumFilter2D =
    "2D: VOTH ASCII  (*.spa)|*.spa|2D: VOTH binary (*.spc)|*.spc|2D: SURPHER    (*.grd)|*.grd|"
    "2D: BERUN /after FTP/ (*.2d)|*.2d*|2D: ASCII text  (*.txt)|*.txt|2D: ASCII text  (*.dat)|*.dat|"
    "2D: ROOT - TH2F (*.root)|*.root";

// Width and type of one stored channel value.
enum SpectrumWordKind : int { kWordValues = 0, kLongValues = 1, kFloatValues = 2, kDoubleValues = 3 };

// "word", "long", "float", "double"; "I*2", "I*4", "F*4", "D*8".
const char* WordKindName(int wordKind);
const char* WordKindCode(int wordKind);

// Channel widths along x and y, set by every header read.
inline double gSpectrumBinX = 1.0;
inline double gSpectrumBinY = 1.0;
// The spectrum run counter; FillRunHeader uses and advances it.
inline int gSpectrumRunNumber = 0;

// The axis record, also the whole header of a SURPHER grid.
struct SpectrumAxes {
  static constexpr int kSize = 200;
  int nx = 0;
  int ny = 0;
  double xmin = 0;
  double xmax = 0;
  double ymin = 0;
  double ymax = 0;

  // nx at 4 and ny at 6 as u16, the ranges as doubles from 8; the rest zero.
  std::array<unsigned char, kSize> Encode() const;
  static SpectrumAxes Decode(const unsigned char* bytes);
};

// The run header, also the whole header of a BERUN file. Held as its bytes;
// text fields are blank-padded without a terminating zero.
class SpectrumRunHeader {
 public:
  static constexpr int kSize = 260;
  enum Offset : int {
    kHeaderWord = 0,
    kRunNumber = 2,
    kRunText = 18,
    kDimensionText = 38,
    kName = 50,
    kDate = 66,
    kTime = 78,
    kBits = 98,
    kWordCode = 102,
    kNx = 106,
    kNy = 110,
    kXmin = 114,
    kYmin = 118,
    kXmax = 122,
    kYmax = 126,
    kXTitle = 210,
    kYTitle = 226,
    kEndWord = 258,
  };
  // Widths of the text fields.
  static constexpr int kNameWidth = 16;
  static constexpr int kDateWidth = 12;
  static constexpr int kTimeWidth = 8;
  static constexpr int kXTitleWidth = 16;
  static constexpr int kYTitleWidth = 32;

  SpectrumRunHeader() { bytes_.fill(' '); }

  std::int32_t Int(int offset) const;
  void SetInt(int offset, std::int32_t value);
  std::uint16_t Word(int offset) const;
  void SetWord(int offset, std::uint16_t value);
  // The field's characters up to its first blank (or its end).
  std::string Text(int offset, int width) const;
  // The field's characters as they stand, blanks included.
  std::string Field(int offset, int width) const;
  // The text, cut to the width and blank-padded.
  void SetText(int offset, int width, const std::string& text);

  unsigned char* Bytes() { return bytes_.data(); }
  const unsigned char* Bytes() const { return bytes_.data(); }

 private:
  std::array<unsigned char, kSize> bytes_;
};

// The spectrum-file descriptor.
class G_spectre {
 public:
  // Handle of a new descriptor and of a closed one.
  static constexpr int kNewHandle = -2;
  static constexpr int kClosedHandle = -3;

  G_spectre(int dimension = 1, int kind = 0, int wordKind = kFloatValues);
  ~G_spectre();
  G_spectre(const G_spectre&) = delete;
  G_spectre& operator=(const G_spectre&) = delete;

  void Set(int dimension, int kind, int wordKind);
  // The kind and the word kind it implies; a kind outside the table keeps the word kind.
  void SetKind(int kind);
  void SetDimensionAndKind(int dimension, int kind);
  void SetDimension(int dimension) { SetDimensionAndKind(dimension, 0); }
  // Dimension, kind, word kind, file name and the three texts.
  void CopyFrom(const G_spectre& other);

  void SetFileName(const std::string& name) { fileName_ = name; }
  const std::string& FileName() const { return fileName_; }
  const char* FileNameText() const { return fileName_.c_str(); }

  int Dimension() const { return dimension_; }
  int Kind() const { return kind_; }
  int WordKind() const { return wordKind_; }
  int WordSize() const { return wordSize_; }
  int Handle() const { return handle_; }
  int FormatCode() const { return code_; }
  bool Is1D() const { return dimension_ == 1; }
  bool Is2D() const { return dimension_ == 2; }
  bool IsText() const { return binary_ == 0; }
  bool IsBinary() const { return binary_ == 1; }
  bool IsVOTHAscii() const { return (kind_ == 0 && Is2D()) || (kind_ == 2 && Is1D()); }
  bool IsVOTHBinary() const { return (kind_ == 1 && Is2D()) || (kind_ == 3 && Is1D()); }
  bool IsBERUN() const { return (kind_ == 3 && Is2D()) || (kind_ == 4 && Is1D()); }
  bool IsSurpher() const { return kind_ == 2 && Is2D(); }
  bool IsRootTH1() const { return kind_ == 5 && Is1D(); }
  bool IsRootTH2() const { return kind_ == 6 && Is2D(); }
  bool IsRoot() const { return IsRootTH1() || IsRootTH2(); }

  // Takes the value only while no handle is held (handle negative); the handle then held.
  int SetHandle(int value);
  // Binary writing: a handle to a temporary file beside the file, which Close
  // puts in the file's place (a held handle stays); negative when it cannot
  // be made, and WriteError() then says why.
  int OpenForReplacement();
  // A write through the handle failed: Close keeps the old file.
  void SetWriteFailed(const std::string& reason);
  // "<path>: <reason>" for the last failure of writing; empty while none.
  const std::string& WriteError() const { return writeError_; }
  // Closes a real file handle; the handle becomes -3. A file being written
  // takes its place unless a write failed; false when it did not.
  bool Close();

  // Texts of a ROOT macro; empty when none.
  std::string histogramName;
  std::string title;        // 2D: the part of the title after its first ':'
  std::string secondTitle;  // 2D: the part before it

 private:
  void Derive();

  int kind_ = 0;
  int wordKind_ = kFloatValues;
  int dimension_ = 1;
  int binary_ = 0;
  int code_ = 0;
  int wordSize_ = 4;
  int handle_ = kNewHandle;
  std::string fileName_;
  std::unique_ptr<AtomicFileWriter> replacement_;
  std::string writeError_;
};

// A fresh run header for the descriptor (see the source for the values);
// uses and advances gSpectrumRunNumber (after 9999 comes 1). nx and the
// ranges are the caller's to set.
void FillRunHeader(SpectrumRunHeader& header, const G_spectre& spectre);

// "Reading error!" and the like on the user channel, with the spectra caption and the stop icon.
void ShowSpectrumError(const char* text);
// The same with the file and the reason (`why`, when not empty) on a line of their own.
void ShowSpectrumError(const char* text, const std::string& why);

}  // namespace zefa
