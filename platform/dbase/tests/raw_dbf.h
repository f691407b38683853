#pragma once
// A minimal dBase III reader and writer of the tests' own, written from the file
// format alone, to check the table library against the format and not against itself.

#include <cstddef>
#include <string>
#include <vector>

namespace zefa::rawdbf {

struct Field {
  std::string name;
  char type;
  int width;
  int decimals;
};

struct Record {
  char flag;  // ' ' live, '*' deleted
  std::vector<std::string> values;
};

struct File {
  int version = 0;
  int year = 0, month = 0, day = 0;
  unsigned recordCount = 0;
  unsigned headerLength = 0;
  unsigned recordLength = 0;
  std::vector<Field> fields;
  std::vector<Record> records;
};

inline unsigned LittleEndian(const std::string& bytes, size_t at, int count) {
  unsigned value = 0;
  for (int i = count - 1; i >= 0; --i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Reads a file image strictly: one 32-byte descriptor per field, 0x0D, the
// records, 0x1A and nothing after. False when anything is out of place.
inline bool Read(const std::string& bytes, File& file) {
  if (bytes.size() < 33) return false;
  file.version = static_cast<unsigned char>(bytes[0]);
  file.year = 1900 + static_cast<unsigned char>(bytes[1]);
  file.month = static_cast<unsigned char>(bytes[2]);
  file.day = static_cast<unsigned char>(bytes[3]);
  file.recordCount = LittleEndian(bytes, 4, 4);
  file.headerLength = LittleEndian(bytes, 8, 2);
  file.recordLength = LittleEndian(bytes, 10, 2);
  if (file.headerLength < 33 || (file.headerLength - 33) % 32 != 0 ||
      bytes.size() < file.headerLength || bytes[file.headerLength - 1] != 0x0D)
    return false;
  const size_t fieldCount = (file.headerLength - 33) / 32;
  unsigned width = 1;
  file.fields.clear();
  for (size_t i = 0; i < fieldCount; ++i) {
    const size_t at = 32 + 32 * i;
    Field field;
    field.name = bytes.substr(at, 11).c_str();
    field.type = bytes[at + 11];
    field.width = static_cast<unsigned char>(bytes[at + 16]);
    field.decimals = static_cast<unsigned char>(bytes[at + 17]);
    width += static_cast<unsigned>(field.width);
    file.fields.push_back(field);
  }
  if (width != file.recordLength ||
      bytes.size() != file.headerLength + file.recordCount * file.recordLength + 1 ||
      bytes.back() != 0x1A)
    return false;
  file.records.clear();
  for (unsigned r = 0; r < file.recordCount; ++r) {
    size_t at = file.headerLength + r * file.recordLength;
    Record record{bytes[at++], {}};
    for (const Field& field : file.fields) {
      record.values.push_back(bytes.substr(at, static_cast<size_t>(field.width)));
      at += static_cast<size_t>(field.width);
    }
    file.records.push_back(record);
  }
  return true;
}

// A file image as another dBase writer might make it; extraHeaderBytes pads the
// header after the 0x0D, endMarker adds the final 0x1A. Values must have their widths.
inline std::string Write(const std::vector<Field>& fields, const std::vector<Record>& records,
                         size_t extraHeaderBytes = 0, bool endMarker = true) {
  const size_t headerLength = 32 + 32 * fields.size() + 1 + extraHeaderBytes;
  size_t recordLength = 1;
  for (const Field& field : fields) recordLength += static_cast<size_t>(field.width);
  std::string bytes(headerLength, '\0');
  bytes[0] = 0x03;
  bytes[1] = 120;  // 2020-06-15
  bytes[2] = 6;
  bytes[3] = 15;
  const auto put = [&](size_t at, int count, size_t value) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(4, 4, records.size());
  put(8, 2, headerLength);
  put(10, 2, recordLength);
  for (size_t i = 0; i < fields.size(); ++i) {
    const size_t at = 32 + 32 * i;
    bytes.replace(at, fields[i].name.size(), fields[i].name);
    bytes[at + 11] = fields[i].type;
    bytes[at + 16] = static_cast<char>(fields[i].width);
    bytes[at + 17] = static_cast<char>(fields[i].decimals);
  }
  bytes[32 + 32 * fields.size()] = 0x0D;
  for (const Record& record : records) {
    bytes += record.flag;
    for (const std::string& value : record.values) bytes += value;
  }
  if (endMarker) bytes += '\x1A';
  return bytes;
}

}  // namespace zefa::rawdbf
