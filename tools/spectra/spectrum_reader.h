#pragma once
// Reading spectrum files of every format kind: the header step
// (G_spectre::OpenAndReadHeader fills the axis record, the run header and the
// channel widths; binary formats keep the file open on the descriptor), then
// the data readers: binary files a row at a time, text files whole.
//
// Files are outside input: channel numbers are used only inside the arrays,
// sizes beyond kMaxSpectrumChannels per axis or kMaxSpectrumCells in all are
// refused with kSpectrumTooLarge before anything is allocated, and values put
// into 16-bit channels saturate at -32768 and 32767.

#include <cstdint>
#include <span>

#include "tools/spectra/spectrum_file.h"

namespace zefa {

// Error codes of the header readers (besides kSpectrumTextOk and kSpectrumTooLarge).
enum SpectrumHeaderError : int {
  kSpectrumFewChannels = -1,   // fewer than 2 channels (1D text, ROOT), nx 0 (VOTH text)
  kSpectrumNotOpened = -2,
  kSpectrumNoName = -3,        // VOTH text: no quoted name
  kSpectrumNoSizes = -4,       //   no sizes in parentheses
  kSpectrumBadDimension = -5,  //   line 4 names another dimension
  kSpectrumNoWordKind = -6,
  kSpectrumBadWordKind = -7,
  kRootNoConstructor = -9,
  kRootNoName = -10,
  kRootNoTitle = -11,
  kRootNoChannelCount = -12,
  kRootNoRange = -13,
  kRootEmptyRange = -14,
  kRootFewChannelsX = -21,
  kRootFewChannelsY = -22,
};

// Text formats: the result of ReadTextHeader. Binary formats: the handle the
// descriptor then holds (-1 when the file cannot be opened, another negative
// code for a header that is short or asks for too many channels; the file is
// then closed). Callers pass the result through G_spectre::SetHandle.
int OpenAndReadHeader(G_spectre& spectre, SpectrumAxes& axes, SpectrumRunHeader& header);
// kSpectrumTextOk or an error code; the file is opened and closed inside.
int ReadTextHeader(G_spectre& spectre, SpectrumAxes& axes, SpectrumRunHeader& header);
int ReadVOTHAsciiHeader(G_spectre& spectre, SpectrumAxes& axes, SpectrumRunHeader& header);
// Skips the 354-byte text header; the handle held afterwards.
int ReadVOTHBinaryHeader(G_spectre& spectre);

// One row of out.size() values from the open binary file, converted to the
// output type; BERUN files carry the record position (0 before the first row)
// across the 2048-byte records. Bytes read, filler included; -1 with
// "Reading error!" on a short read.
int ReadBinaryRowAsFloat(G_spectre& spectre, std::span<float> out, int& recordPosition);
int ReadBinaryRowAsShort(G_spectre& spectre, std::span<std::int16_t> out, int& recordPosition);
int ReadBinaryRowAsLong(G_spectre& spectre, std::span<std::int32_t> out, int& recordPosition);

// Text data readers: kSpectrumTextOk; -2 with "Reading error!" when the file
// cannot be opened; -4 with "Error spectr format for ASCII-reading!" for a
// kind they do not read (and -4 for a VOTH file without its dashed line).
// x and y hold the channel count of the axis record.
int ReadText1D(G_spectre& spectre, std::span<float> x, std::span<float> y, const SpectrumAxes& axes);
// Row r (0-based) of a VOTH or plain 2D text file.
int ReadText2DRow(G_spectre& spectre, std::span<std::int16_t> row, int r, const SpectrumAxes& axes);
// The whole nx x ny matrix (x fastest) of a VOTH, plain or ROOT 2D text file,
// in 16-bit channels (ROOT bins at most 32000) or as floats.
int ReadText2DMatrix(G_spectre& spectre, std::span<std::int16_t> matrix, const SpectrumAxes& axes);
int ReadText2DMatrix(G_spectre& spectre, std::span<float> matrix, const SpectrumAxes& axes);

// Saturating conversions of channel values.
std::int16_t ChannelToShort(double value);
std::int32_t ChannelToLong(double value);

}  // namespace zefa
