/*
 * Turns the bytes of a dBase III file into records held as fixed-width text, and those records
 * back into a whole file image. Load hands the bytes to Parse, which builds a separate table and
 * takes it over only once everything is checked; Save serializes all records and replaces the
 * file. Create lays out the field offsets by which the record methods find a field, so it has to
 * succeed first. Records are numbered from 1 and held without the flag byte that precedes them in
 * the file.
 */
#include "platform/dbase/dbf_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <numeric>
#include <optional>

#include "platform/dbase/dbf_status.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"

namespace zefa {
namespace {

constexpr unsigned char kVersion = 0x03;  // dBase III, no memo file
constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr size_t kNameBytes = 11;        // ten characters and a zero
constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';
constexpr size_t kMaxFields = 128;
constexpr int kMaxRecordLength = 4000;
constexpr int kMaxDecimals = 15;

struct WidthRule {
  char type;
  int minWidth;
  int maxWidth;
};
constexpr WidthRule kWidthRules[] = {
    {kDbfCharacter, 1, 254}, {kDbfNumeric, 1, 19}, {kDbfDate, 8, 8}, {kDbfLogical, 1, 1}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsValidName(const std::string& name) {
  if (name.empty() || name.size() >= kNameBytes || !IsLetter(name[0])) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
}

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Upper(x) == Upper(y); });
}

bool IsValidField(const DbfField& field) {
  const auto rule = std::find_if(std::begin(kWidthRules), std::end(kWidthRules),
                                 [&](const WidthRule& r) { return r.type == field.type; });
  if (rule == std::end(kWidthRules) || field.width < rule->minWidth ||
      field.width > rule->maxWidth || !IsValidName(field.name))
    return false;
  if (field.type != kDbfNumeric || field.decimals == 0) return field.decimals == 0;
  // A numeric field with decimals needs room for the point and one digit before it: width 5 allows
  // at most 3 decimals, width 2 none.
  return field.decimals > 0 && field.decimals <= kMaxDecimals && field.decimals <= field.width - 2;
}

bool IsValidStructure(const std::vector<DbfField>& fields) {
  if (fields.empty() || fields.size() > kMaxFields) return false;
  // Counts the flag byte in front of each record, so the widths themselves may add up to 3999.
  int length = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!IsValidField(fields[i])) return false;
    for (size_t j = 0; j < i; ++j)
      if (SameName(fields[i].name, fields[j].name)) return false;
    length += fields[i].width;
  }
  return length <= kMaxRecordLength;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// dBase numeric text: an optional sign, digits with at most one decimal point.
bool IsNumberText(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  bool digit = false;
  bool point = false;
  for (char c : text) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // At least one digit is required: 5. and .5 pass, a lone sign or point does not.
  return digit;
}

bool IsDateText(std::string_view text) {
  return text.size() == 8 && std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsLogicalText(std::string_view text) {
  return text.size() == 1 && std::string_view("YyNnTtFf?").find(text[0]) != std::string_view::npos;
}

// The stored form of a text in a field of this type and width, or false when it does not fit.
bool StoredText(const DbfField& field, std::string_view text, std::string& stored) {
  const size_t width = static_cast<size_t>(field.width);
  if (field.type == kDbfCharacter) {
    while (text.size() > width && text.back() == ' ') text.remove_suffix(1);
    if (text.size() > width || text.find('\0') != std::string_view::npos) return false;
    stored = std::string(text) + std::string(width - text.size(), ' ');
    return true;
  }
  // The other types ignore blanks around the value, and an empty value is valid for each of them:
  // it is stored as blanks across the field.
  const std::string_view value = TrimBlanks(text);
  const bool valid = value.empty() || (field.type == kDbfNumeric && IsNumberText(value)) ||
                     (field.type == kDbfDate && IsDateText(value)) ||
                     (field.type == kDbfLogical && IsLogicalText(value));
  if (!valid || value.size() > width) return false;
  const std::string padding(width - value.size(), ' ');
  stored = field.type == kDbfNumeric ? padding + std::string(value) : std::string(value) + padding;
  return true;
}

// Blank text, text that is not wholly a number and values out of range all give 0, so blanks sort
// among the zeros and no NaN upsets the order the sort needs. The plus sign is removed because
// from_chars does not accept one.
double KeyValue(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

unsigned ReadLittleEndian(std::string_view bytes, size_t at, size_t count) {
  unsigned value = 0;
  // Goes from the highest byte down: the bytes 2C 01 give 1, then 1 * 256 + 44 = 300. The caller
  // must make sure that all count bytes exist.
  for (size_t i = count; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void WriteLittleEndian(std::string& bytes, size_t at, size_t count, unsigned value) {
  for (size_t i = 0; i < count; ++i, value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

}  // namespace

// On success the table has the new fields and no records; a refused structure leaves it as it was.
// Widths 10, 5 and 8 give offsets 0, 10 and 15 and a data length of 23.
int DbfTable::Create(std::vector<DbfField> fields) {
  if (!IsValidStructure(fields)) return kDbfBadStructure;
  fields_ = std::move(fields);
  offsets_.clear();
  dataLength_ = 0;
  for (const DbfField& field : fields_) {
    offsets_.push_back(dataLength_);
    dataLength_ += field.width;
  }
  records_.clear();
  return kDbfOk;
}

int DbfTable::Load(const std::string& path, std::string* bytes) {
  std::optional<std::string> read = ReadFileText(path, kTableFileLimit);
  if (!read) return kDbfCannotRead;
  const int status = Parse(*read);
  // Moved out only now, since Parse reads from this buffer; the caller receives the bytes even
  // when Parse refused them.
  if (bytes) *bytes = std::move(*read);
  return status;
}

int DbfTable::Parse(std::string_view bytes) {
  if (bytes.size() < kHeaderSize + 1 || static_cast<unsigned char>(bytes[0]) != kVersion)
    return kDbfCorrupt;
  const size_t recordCount = ReadLittleEndian(bytes, 4, 4);
  const size_t headerLength = ReadLittleEndian(bytes, 8, 2);
  const size_t recordLength = ReadLittleEndian(bytes, 10, 2);
  // Keeps the descriptor loop inside the bytes and the unsigned subtractions below from wrapping
  // around.
  if (headerLength > bytes.size()) return kDbfCorrupt;

  std::vector<DbfField> fields;
  size_t at = kHeaderSize;
  // One field gives a header of 32 + 32 + 1 = 65 bytes: the descriptor at 32, the end mark at 64.
  // A descriptor cut off by the header length is corrupt.
  for (; at < headerLength && bytes[at] != kHeaderEnd; at += kDescriptorSize) {
    if (at + kDescriptorSize > headerLength) return kDbfCorrupt;
    const std::string_view name = bytes.substr(at, kNameBytes);
    DbfField field;
    // Without a zero the name keeps all 11 bytes, and Create then refuses it as too long.
    field.name = std::string(name.substr(0, name.find('\0')));
    field.type = bytes[at + 11];
    field.width = static_cast<unsigned char>(bytes[at + 16]);
    field.decimals = static_cast<unsigned char>(bytes[at + 17]);
    fields.push_back(std::move(field));
  }
  if (at >= headerLength) return kDbfCorrupt;

  DbfTable table;
  if (table.Create(std::move(fields)) != kDbfOk) return kDbfCorrupt;
  // Records the header does not count are still read, so that the next write keeps them.
  if (recordLength != static_cast<size_t>(table.RecordLength()) ||
      (bytes.size() - headerLength) / recordLength < recordCount)
    return kDbfCorrupt;
  // The division drops a trailing end mark: 34 bytes after the header, at 11 a record, are 3
  // records and one byte over. recordLength matched the table's own, so it is not zero.
  const size_t present = (bytes.size() - headerLength) / recordLength;
  for (size_t i = 0; i < present; ++i) {
    const std::string_view record = bytes.substr(headerLength + i * recordLength, recordLength);
    // The end mark stops the reading only after the counted records; in place of a counted
    // record's flag it makes the file corrupt.
    if (i >= recordCount && record[0] == kFileEnd) break;
    // Deleted records get no number, and because Save writes only the records held, the next write
    // drops them from the file.
    if (record[0] == kDeletedFlag) continue;
    if (record[0] != kLiveFlag) return kDbfCorrupt;
    table.records_.push_back(table.WithValidFields(record.substr(1)));
  }
  *this = std::move(table);
  return kDbfOk;
}

// Blanks each numeric, date or logical field whose text StoredText refuses, so that one bad value
// does not make the whole file unreadable. StoredText serves only as a test here: an accepted
// value keeps the alignment it has in the file.
std::string DbfTable::WithValidFields(std::string_view record) const {
  std::string valid(record);
  std::string stored;
  for (size_t i = 0; i < fields_.size(); ++i) {
    const DbfField& field = fields_[i];
    const size_t at = static_cast<size_t>(offsets_[i]);
    if (field.type != kDbfCharacter && !StoredText(field, valid.substr(at, static_cast<size_t>(field.width)), stored))
      valid.replace(at, static_cast<size_t>(field.width), static_cast<size_t>(field.width), ' ');
  }
  return valid;
}

std::string DbfTable::Serialize() const {
  const size_t headerLength = kHeaderSize + fields_.size() * kDescriptorSize + 1;
  // Zero-filled, so bytes not set below are zero and a name is followed by the zero at which Parse
  // cuts it.
  std::string image(headerLength, '\0');
  image[0] = static_cast<char>(kVersion);
  const std::time_t now = std::time(nullptr);
  std::tm date{};
  localtime_r(&now, &date);
  image[1] = static_cast<char>(date.tm_year);  // years since 1900
  image[2] = static_cast<char>(date.tm_mon + 1);
  image[3] = static_cast<char>(date.tm_mday);
  WriteLittleEndian(image, 4, 4, static_cast<unsigned>(records_.size()));
  WriteLittleEndian(image, 8, 2, static_cast<unsigned>(headerLength));
  WriteLittleEndian(image, 10, 2, static_cast<unsigned>(RecordLength()));
  for (size_t i = 0; i < fields_.size(); ++i) {
    const size_t at = kHeaderSize + i * kDescriptorSize;
    image.replace(at, fields_[i].name.size(), fields_[i].name);
    image[at + 11] = fields_[i].type;
    image[at + 16] = static_cast<char>(fields_[i].width);
    image[at + 17] = static_cast<char>(fields_[i].decimals);
  }
  image[headerLength - 1] = kHeaderEnd;

  image.reserve(headerLength + records_.size() * static_cast<size_t>(RecordLength()) + 1);
  for (const std::string& record : records_) {
    image += kLiveFlag;
    image += record;
  }
  image += kFileEnd;
  return image;
}

int DbfTable::Save(const std::string& path) const {
  if (fields_.empty()) return kDbfBadStructure;
  return DbfStatusOf(ReplaceFileContents(path, Serialize()));
}

std::string DbfTable::BlankRecord() const { return std::string(static_cast<size_t>(dataLength_), ' '); }

// Numbers out of range, 0 included, give an empty string; CheckWritable relies on this when no
// record is to be replaced.
std::string DbfTable::Record(int number) const {
  if (number < 1 || number > RecordCount()) return {};
  return records_[static_cast<size_t>(number - 1)];
}

// The number after the last appends. Only the length is checked here; the field texts are checked
// in SetFieldText.
int DbfTable::PutRecord(int number, std::string record) {
  if (number < 1 || number > RecordCount() + 1) return kDbfBadRecord;
  if (record.size() != static_cast<size_t>(dataLength_)) return kDbfBadValue;
  if (number == RecordCount() + 1) {
    records_.push_back(std::move(record));
  } else {
    records_[static_cast<size_t>(number - 1)] = std::move(record);
  }
  return kDbfOk;
}

// Fields without a text stay blank; the record is added only after every text was accepted, so a
// failure adds nothing.
int DbfTable::AddRecord(const std::vector<std::string>& texts) {
  if (texts.size() > fields_.size()) return kDbfBadField;
  std::string record = BlankRecord();
  for (size_t i = 0; i < texts.size(); ++i) {
    const int status = SetFieldText(record, static_cast<int>(i + 1), texts[i]);
    if (status != kDbfOk) return status;
  }
  records_.push_back(std::move(record));
  return kDbfOk;
}

int DbfTable::RemoveRecord(int number) {
  if (number < 1 || number > RecordCount()) return kDbfBadRecord;
  records_.erase(records_.begin() + (number - 1));
  return kDbfOk;
}

std::string DbfTable::FieldText(std::string_view record, int field) const {
  if (field < 1 || field > FieldCount() || record.size() != static_cast<size_t>(dataLength_))
    return {};
  const size_t index = static_cast<size_t>(field - 1);
  return std::string(record.substr(static_cast<size_t>(offsets_[index]),
                                   static_cast<size_t>(fields_[index].width)));
}

int DbfTable::SetFieldText(std::string& record, int field, std::string_view text) const {
  if (field < 1 || field > FieldCount()) return kDbfBadField;
  const size_t index = static_cast<size_t>(field - 1);
  std::string stored;
  if (record.size() != static_cast<size_t>(dataLength_) || !StoredText(fields_[index], text, stored))
    return kDbfBadValue;
  record.replace(static_cast<size_t>(offsets_[index]), stored.size(), stored);
  return kDbfOk;
}

double DbfTable::FirstFieldKey(std::string_view record) const { return KeyValue(FieldText(record, 1)); }

// Sorts ascending and returns, for each new position, the former record number: keys 30, 10, 20
// return 2, 3, 1. Equal keys keep their order, so a table already in order returns ascending
// numbers, by which d_sorting sees that no write is needed.
std::vector<int> DbfTable::SortByFirstField() {
  std::vector<double> keys;
  keys.reserve(records_.size());
  for (const std::string& record : records_) keys.push_back(FirstFieldKey(record));
  std::vector<int> order(records_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
  });
  std::vector<std::string> sorted;
  sorted.reserve(records_.size());
  for (int& index : order) {
    sorted.push_back(std::move(records_[static_cast<size_t>(index)]));
    ++index;  // now the former record number
  }
  records_ = std::move(sorted);
  return order;
}

}  // namespace zefa
