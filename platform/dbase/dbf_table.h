#pragma once
// An in-memory dBase III table: its field list and its records, read from and
// written to .dbf files (version byte 3, no memo fields). The table library
// (dbase.h) works on one; a program that makes a whole table file at once, such
// as a data generator, fills one with Create and AddRecord and calls Save.

#include <string>
#include <string_view>
#include <vector>

namespace zefa {

// Field types of a dBase III table without memo file.
inline constexpr char kDbfCharacter = 'C';  // text, left-aligned, blank-padded
inline constexpr char kDbfNumeric = 'N';    // decimal number, right-aligned
inline constexpr char kDbfDate = 'D';       // "YYYYMMDD"
inline constexpr char kDbfLogical = 'L';    // one of "YyNnTtFf?"

struct DbfField {
  std::string name;  // 1 to 10 letters, digits or '_', starting with a letter
  char type = kDbfCharacter;
  int width = 1;     // C 1..254, N 1..19, D 8, L 1
  int decimals = 0;  // N only: 0, or 1..15 and at most width - 2

  bool operator==(const DbfField&) const = default;
};

class DbfTable {
 public:
  // Empties the table and gives it these fields; kDbfBadStructure leaves it unchanged.
  int Create(std::vector<DbfField> fields);
  // Reads a table file (records flagged as deleted are left out; records
  // beyond the header's count are read too); the table is unchanged on failure
  // (kDbfCannotRead, kDbfCorrupt).
  // `bytes`, when given, takes the file's bytes as read.
  int Load(const std::string& path, std::string* bytes = nullptr);
  int Parse(std::string_view bytes);
  // The file image: header, field descriptors, 0x0D, the records, 0x1A.
  std::string Serialize() const;
  // Writes the file image in place of the file at path (ReplaceFileContents,
  // file_text.h); kDbfProtected when that is read-only or not a file.
  int Save(const std::string& path) const;

  const std::vector<DbfField>& Fields() const { return fields_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  int RecordCount() const { return static_cast<int>(records_.size()); }
  // Bytes per record in the file, the deletion flag included.
  int RecordLength() const { return 1 + dataLength_; }

  // A record is its field texts side by side, each blank-padded to its width.
  // Records and fields are numbered from 1.
  std::string BlankRecord() const;
  // "" for a record number out of range.
  std::string Record(int number) const;
  // Replaces record 1..count or, with count + 1, appends; kDbfBadRecord or
  // kDbfBadValue (a record of the wrong length).
  int PutRecord(int number, std::string record);
  // Appends a record of these field texts (fewer texts than fields leave the
  // rest blank); on failure (kDbfBadField, kDbfBadValue) nothing is added.
  int AddRecord(const std::vector<std::string>& texts);
  int RemoveRecord(int number);

  // The same fields and records.
  bool operator==(const DbfTable&) const = default;

  // A field of a record as stored; "" when the field or the record is not valid.
  std::string FieldText(std::string_view record, int field) const;
  // Puts a text into a field of a record, aligned for its type: C left, N right.
  // Trailing blanks beyond the width are dropped. kDbfBadField, or kDbfBadValue
  // for a text that is too long or not of the field's type (the record unchanged).
  int SetFieldText(std::string& record, int field, std::string_view text) const;

  // The number in field 1 of a record as the sort orders by it (a text that is
  // no number counts as 0).
  double FirstFieldKey(std::string_view record) const;
  // Sorts the records by FirstFieldKey, ascending, keeping the order of equal
  // keys. Returns the former number of each record in its new order.
  std::vector<int> SortByFirstField();

 private:
  std::vector<DbfField> fields_;
  std::vector<int> offsets_;  // of each field within a record
  int dataLength_ = 0;        // sum of the field widths
  std::vector<std::string> records_;

  // The record with the contents of a number, date or logical field that are
  // none left blank (the field's empty value).
  std::string WithValidFields(std::string_view record) const;
};

}  // namespace zefa
