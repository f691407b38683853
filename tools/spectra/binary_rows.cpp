/*
 * Converts channel values to and from little-endian bytes, whatever the byte order of the host,
 * and moves rows of such bytes through a file handle. Reading and writing share one routine that
 * cuts a row at the record ends; each hands it one action for a piece of data and one for the
 * filler. The caller owns the record position, so the rows of one file must pass in file order
 * with the same variable.
 */
#include "tools/spectra/binary_rows.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "tools/spectra/spectrum_file.h"
#include "tools/spectra/spectrum_reader.h"

namespace zefa {

std::uint64_t GetLittle(const unsigned char* at, int width) {
  std::uint64_t value = 0;
  // Byte i lands 8 * i bits up: the bytes 34 12 (hex) give 0x1234. Widening before the shift is
  // what allows widths above 4.
  for (int i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return value;
}

void PutLittle(unsigned char* at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

namespace {

int WordBytes(int wordKind) { return wordKind == kWordValues ? 2 : wordKind == kDoubleValues ? 8 : 4; }

// All n bytes, retried after interruptions and partial transfers; false when the file ends or fails.
template <typename Transfer, typename Byte>
bool TransferAll(Transfer transfer, int handle, Byte* data, std::size_t n) {
  while (n > 0) {
    const ssize_t done = transfer(handle, data, n);
    // An interrupted call has moved nothing, so it is repeated with the same pointer and count.
    // This test has to precede the next one, which takes every other negative result as failure
    // and 0 as the end of the file; without the latter a short file would loop forever.
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

bool ReadAll(int handle, unsigned char* data, std::size_t n) { return TransferAll(::read, handle, data, n); }
bool WriteAll(int handle, const unsigned char* data, std::size_t n) { return TransferAll(::write, handle, data, n); }

// Splits the bytes at the record ends: piece(offset, n) moves n bytes from the offset, filler() a record's filler.
template <typename Piece, typename Filler>
int SplitIntoRecords(std::size_t bytes, bool records, int& position, Piece piece, Filler filler) {
  // 2048 is a valid position: the record is full but its filler has not been passed yet. Anything
  // outside 0..2048 starts a new record.
  if (position < 0 || position > kBerunRecordBytes) position = 0;
  std::size_t moved = 0;
  std::size_t done = 0;
  while (done < bytes) {
    std::size_t n = bytes - done;
    // The comparison is strict, so a row that exactly fills the record leaves position at 2048 and
    // its filler to the next call, which then moves an empty piece first. Otherwise the row is
    // split: from position 2000, 100 bytes go as 48, the filler and 52, leaving position 52 and
    // returning 102.
    const bool recordEnds = records && static_cast<std::size_t>(position) + n > kBerunRecordBytes;
    if (recordEnds) n = static_cast<std::size_t>(kBerunRecordBytes - position);
    if (!piece(done, n)) return -1;
    done += n;
    moved += n;
    if (!recordEnds) {
      if (records) position += static_cast<int>(n);
      break;
    }
    position = 0;
    if (!filler()) return -1;
    moved += kBerunFillerBytes;
  }
  return static_cast<int>(moved);
}

}  // namespace

double DecodeChannel(const unsigned char* row, std::size_t i, int wordKind) {
  const unsigned char* at = row + i * static_cast<std::size_t>(WordBytes(wordKind));
  switch (wordKind) {
    case kWordValues:
      // The detour through the unsigned type of the same width restores the sign: bytes FF FF are
      // 65535 and become -1.
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(GetLittle(at, 2)));
    case kLongValues:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLittle(at, 4)));
    case kFloatValues: {
      const auto bits = static_cast<std::uint32_t>(GetLittle(at, 4));
      float value = 0;
      // Copying the bytes reinterprets the bit pattern without a pointer cast, which the aliasing
      // rules forbid.
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    default: {
      const std::uint64_t bits = GetLittle(at, 8);
      double value = 0;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
  }
}

void EncodeChannel(unsigned char* row, std::size_t i, int wordKind, double value) {
  unsigned char* at = row + i * static_cast<std::size_t>(WordBytes(wordKind));
  switch (wordKind) {
    case kWordValues:
      PutLittle(at, static_cast<std::uint16_t>(ChannelToShort(value)), 2);
      return;
    case kLongValues:
      PutLittle(at, static_cast<std::uint32_t>(ChannelToLong(value)), 4);
      return;
    case kFloatValues: {
      // Narrowing rounds to single precision, so a value such as 0.1 does not read back exactly.
      const auto single = static_cast<float>(value);
      std::uint32_t bits = 0;
      std::memcpy(&bits, &single, sizeof bits);
      PutLittle(at, bits, 4);
      return;
    }
    default: {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      PutLittle(at, bits, 8);
    }
  }
}

// The result can exceed the requested bytes because it includes filler, but data receives only the
// row itself and needs no room for more.
int ReadRecords(int handle, unsigned char* data, std::size_t bytes, bool records, int& position) {
  return SplitIntoRecords(
      bytes, records, position, [&](std::size_t at, std::size_t n) { return ReadAll(handle, data + at, n); },
      [&] {
        unsigned char filler[kBerunFillerBytes];
        return ReadAll(handle, filler, sizeof filler);
      });
}

int WriteRecords(int handle, const unsigned char* data, std::size_t bytes, bool records, int& position) {
  return SplitIntoRecords(
      bytes, records, position, [&](std::size_t at, std::size_t n) { return WriteAll(handle, data + at, n); },
      [&] {
        const unsigned char filler[kBerunFillerBytes] = {0, 0};
        return WriteAll(handle, filler, sizeof filler);
      });
}

}  // namespace zefa
