#pragma once
// User cross sections: values that replace the production cross sections of
// the reaction models, one Ccross per nucleus and mechanism, kept in the
// store CSfile (the program's one store is gUserCrossSections) and in plain
// text files in the user cross-section folder (gCrossSectionFolder).
//
// File: lines beginning with '!' form the comment. Data lines hold Z, N, the
// cross section (mb), an optional error (mb) and an optional mechanism tag
// "R0".."R11" (without a tag: the options' main mechanism); in read mode 2
// the excitation interval follows the tag. An error not above 0 (-777 where the
// line has none) means none. A line whose cross section or error lies above
// kUserCrossSectionRange (foundation/model_ranges.h) as a document holds it,
// or whose cross section is negative, is not taken: each such line but blank
// ones, and a last line without its line end, are named with the file when it
// is read (SayTableLineNotes). Written lines are "%d %d %8.4g", then " %8.4g"
// with an error above 0 and " R%d", each number with all the digits it needs
// to read back unchanged, and each with its line end.
//
// The program's store, while the document keeps its entries in the attached
// file and the store holds that file's contents as last read or written, is
// read again where a command begins when the file changed on disk, as a new
// process opening the document reads it (FollowTableFiles).

#include <memory>
#include <string>
#include <vector>

#include "foundation/differential_cross_section.h"
#include "foundation/nucleus.h"

namespace zefa {

struct TableLineNotes;

class Ccross : public Celement {
 public:
  // With a differential: a copy of it and its total as the cross section.
  Ccross(const Celement& nucleus, int mechanism, const DifCcross* differential);
  Ccross(const Celement& nucleus, double crossSection, double error, int mechanism, double exLow, double exHigh);
  Ccross(const Ccross& other);
  Ccross& operator=(const Ccross& other);

  void Assign(const Ccross& other);

  double crossSection = 0;  // mb
  double error = 0;         // mb; none when not above 0
  int mechanism = 0;        // 0..11
  double exLow = 0;         // excitation interval (read mode 2)
  double exHigh = 0;
  std::unique_ptr<DifCcross> differential;
};

// Where a store's file name came from: a document names files inside the
// cross-section folder only; the user (or the program) may name any file.
enum class FileNameSource { kDocument, kUser };

class CSfile {
 public:
  static constexpr int kMaxEntries = 9999;
  // Result of Read when the store filled up and later lines were dropped.
  static constexpr int kStoreFull = -3;
  // Result of SetDifferential and SetDifferentialAt for a differential whose total lies outside
  // kUserCrossSectionRange as a document holds it: nothing is changed.
  static constexpr int kTotalOutOfRange = -4;

  CSfile() = default;
  CSfile(const CSfile&) = delete;
  CSfile& operator=(const CSfile&) = delete;

  void Clear() {
    entries_.clear();
    ++edits_;
  }

  // Index of the first entry with the nucleus's Z and A and, when mechanism
  // >= 0, that mechanism; -777 when none.
  int Find(const Celement& nucleus, int mechanism) const;
  // Index of the first entry of the nucleus with another mechanism; -777 when none.
  int FindOtherMechanism(const Celement& nucleus, int mechanism) const;
  // Values of the entry Find gives; -777 when none.
  double FindCrossSection(const Celement& nucleus, int mechanism) const;
  double FindError(const Celement& nucleus, int mechanism) const;
  int FindMechanism(const Celement& nucleus, int mechanism) const;

  // Entry values by index: -777 (GetCrossSectionAt), 0 (cross section, error,
  // Z, N, excitation mean), -1 (mechanism, entry type) or null past the end.
  double GetCrossSectionAt(int i) const;
  double GetCrossSection(int i) const;
  double GetCrossSectionError(int i) const;
  int GetMechanism(int i) const;
  // 2 with a differential, 1 without.
  int GetEntryType(int i) const;
  DifCcross* GetDifferential(int i);
  // The differential of the entry Find gives; null when none.
  DifCcross* FindDifferential(const Celement& nucleus, int mechanism) { return GetDifferential(Find(nucleus, mechanism)); }
  int GetZ(int i) const;
  int GetN(int i) const;
  double GetExcitationMean(int i) const;
  // "null" past the end.
  std::string GetItemText(int i) const;
  const Ccross* Entry(int i) const { return InRange(i) ? entries_[i].get() : nullptr; }

  // Each entry's nucleus, values and mechanism, one line each with every digit.
  std::string EntriesText() const;

  // Entries of the mechanism (any below 0) and kind (0 all, 1 without and
  // 2 with a differential).
  int Count(int mechanism = -1, int kind = 0) const;

  // An existing entry of (nucleus, mechanism) takes the values and loses its
  // differential: its index is returned. Otherwise a new entry is appended
  // and the new count returned; -2 when the store is full.
  int SetCrossSection(const Celement& nucleus, double crossSection, double error, int mechanism,
                      double exLow = 0, double exHigh = 0);
  // The same with a differential (the cross section its total, error and
  // interval 0); -1 without a differential, kTotalOutOfRange.
  int SetDifferential(const Celement& nucleus, int mechanism, const DifCcross* differential);
  // Entry i takes a copy of the differential: 1; -1 for an index outside the
  // store, -2 without a differential, kTotalOutOfRange.
  int SetDifferentialAt(int i, const DifCcross* differential);
  // Moves the last entry into the place of the one found; with mechanism
  // below 0 every entry of the nucleus goes. False when none matched.
  bool Remove(const Celement& nucleus, int mechanism);

  // The file name (up to its first newline; empty leaves both texts empty) and comment.
  void SetFileName(const std::string& fileName, const std::string& comment = {},
                   FileNameSource source = FileNameSource::kDocument);
  void FreeNames();
  const std::string& GetFileName() const { return fileName_; }
  const std::string& GetComment() const { return comment_; }
  // The stored file name in the cross-section folder (absolute), or relative to it.
  const std::string& GetFilePath(bool absolute);

  // Writes the store to the file given (chosen by the user) or, when none is
  // given, to the stored file with the stored comment. -1 without a file
  // name, -2 when the file cannot be written, else 1.
  int Write(const std::string& fileName = {}, const std::string& comment = {});
  // Reads the stored file into the store (which is not cleared first) in
  // mode 1, or 2 with the excitation interval. 1; -1 without a file name,
  // -2 when the file cannot be read, kStoreFull when lines were dropped.
  int Read(int mode = 1);
  // Whether the store holds its file's contents as last read into the empty
  // store or written to it, edited since by nothing but the document's
  // differentials (SetDifferentialAt).
  bool HoldsItsFile() const { return heldEdits_ == edits_; }
  // Reads the stored file again as opening the document does (the store
  // emptied, the file read in mode 1, each differential kept at its entry's
  // place); true when the entries changed.
  bool ReadAgain();

  int replaceExisting = 1;    // a read entry replaces the stored one (moved to the end); 0 updates it in place
  int storeInExperiment = 1;  // entries saved in the experiment file; 0 in the attached file
  int showInPlots = 0;
  int showChi2 = 0;

 private:
  bool InRange(int i) const { return i >= 0 && i < static_cast<int>(entries_.size()); }
  bool IsFull() const { return static_cast<int>(entries_.size()) >= kMaxEntries; }
  // Reads one data line into the store: 1, 0 when it holds no entry, -2 when the store was full.
  int ReadDataLine(const std::string& line, int mode);
  // Reads the file's text into the store, noting the lines not read; 1 or kStoreFull.
  int ReadText(const std::string& text, int mode, TableLineNotes& notes);

  std::vector<std::unique_ptr<Ccross>> entries_;
  std::string pathText_;
  std::string fileName_;
  std::string comment_;
  FileNameSource fileNameSource_ = FileNameSource::kDocument;
  long edits_ = 0;        // changes of the entries and of the file name
  long heldEdits_ = -1;   // edits_ as the file was last read or written
};

// The program's store of user cross sections; created at start-up.
inline CSfile* gUserCrossSections = nullptr;

}  // namespace zefa
