#pragma once
// Rows of binary spectrum files: channel values coded little-endian by word
// kind, and the transfer of a row through a low-level file handle, cut into
// the 2048-byte records (each followed by 2 filler bytes) of BERUN files.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zefa {

inline constexpr int kBerunRecordBytes = 2048;
inline constexpr int kBerunFillerBytes = 2;

// The unsigned integer of `width` bytes at `at`, least significant first, and its storing.
std::uint64_t GetLittle(const unsigned char* at, int width);
void PutLittle(unsigned char* at, std::uint64_t value, int width);

// Value i of a row of the word kind.
double DecodeChannel(const unsigned char* row, std::size_t i, int wordKind);
// Stores a value in place i of a row of the word kind: integers truncated and saturated.
void EncodeChannel(unsigned char* row, std::size_t i, int wordKind, double value);

// Reads or writes the bytes; with records, the record position (bytes of the
// current record already passed) runs on across calls and filler bytes are
// read and dropped or written as zeros. Bytes moved, filler included; -1 when
// the file gives or takes fewer.
int ReadRecords(int handle, unsigned char* data, std::size_t bytes, bool records, int& position);
int WriteRecords(int handle, const unsigned char* data, std::size_t bytes, bool records, int& position);

}  // namespace zefa
