/*
 * Keeps the user's cross sections in a list searched by nucleus and mechanism, and carries that
 * list to and from a text file. Read passes the file through ReadText to ReadDataLine, which
 * checks a data line and stores it with Remove and SetCrossSection; Write puts out the comment and
 * then the entries in list order. The counter edits_ rises with changes of entries or names,
 * except in SetDifferentialAt, and heldEdits_ keeps its value from the last read or write. Equal
 * counters mean that the list still matches its file, which the helpers at the top require before
 * the program's store is read again.
 */
#include "foundation/user_cross_sections.h"

#include <cctype>
#include <cstdio>

#include "foundation/background_work.h"
#include "foundation/constants.h"
#include "foundation/document_range.h"
#include "foundation/element_tables.h"
#include "foundation/followed_table_files.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/number_text.h"
#include "foundation/table_line_notes.h"
#include "foundation/text_format.h"
#include "foundation/text_lines.h"
#include "platform/system/file_text.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kWithExcitationInterval = 2;
// Neutron numbers above this are no nucleus.
constexpr double kMaxNeutronsRead = 3 * kMaxZ;

// Falls back to projectile fragmentation while there is no options object, so an untagged line can
// be read without one.
int MainMechanism() { return gOptions ? gOptions->MainMechanism : kProjectileFragmentation; }

// The mechanism tag of a data line: the first 'R' (or, without one, the first
// 'r') followed by digits. Returns the position after the digits, nullptr
// when the line has no tag; the mechanism is the number when it names one.
const char* FindMechanismTag(const std::string& line, int& mechanism) {
  // Only the first letter found is tried: when no digit follows it, the line counts as untagged.
  // In "20 28 1.5 0.2 R3" the mechanism is 3 and the position returned is the end of the line.
  std::size_t letter = line.find('R');
  if (letter == std::string::npos) letter = line.find('r');
  if (letter == std::string::npos || letter + 1 >= line.size() ||
      !std::isdigit(static_cast<unsigned char>(line[letter + 1])))
    return nullptr;
  const char* digits = line.c_str() + letter + 1;
  char* end = nullptr;
  const long number = std::strtol(digits, &end, 10);
  // R12 lies outside 0 to 11 and gives the main mechanism, as does a number too large for long,
  // which strtol limits to the largest one. The position after the digits is returned all the
  // same, so in mode 2 the interval behind such a tag is still read.
  mechanism = number >= 0 && number < kMechanismCount ? static_cast<int>(number) : MainMechanism();
  return end;
}

// The comment as read: its lines joined with CR LF, a CR or LF among the last
// two characters turned into a blank.
void FinishComment(std::string& comment) {
  // ReadText ends each comment line with CR LF, so "!a" arrives as four characters and leaves with
  // two blanks at its end, which CommentBlock trims when writing. Shorter texts start at 0 because
  // the unsigned subtraction would wrap.
  for (std::size_t i = comment.size() >= 2 ? comment.size() - 2 : 0; i < comment.size(); ++i)
    if (comment[i] == '\r' || comment[i] == '\n') comment[i] = ' ';
}

// The comment as written: one line per comment line (CR, LF or CR LF end a
// line), each beginning with '!', trailing blanks removed.
std::string CommentBlock(const std::string& comment) {
  std::string block;
  for (const std::string_view text : TextLines(comment)) {
    // For a line of blanks npos + 1 wraps to 0 and the text becomes empty, so it is written as a
    // lone '!'. The mark is needed because ReadText takes a line without it for data.
    std::string line(text.substr(0, text.find_last_not_of(' ') + 1));
    if (line.empty() || line[0] != '!') line.insert(0, 1, '!');
    block += line + '\n';
  }
  return block;
}

// The program's store follows its attached file while the document keeps
// its entries there and the store holds the file as read or written last.
FollowedFiles<1> gAttachedCrossSectionFile;

bool CrossSectionStoreFollowsItsFile() {
  const CSfile* u = gUserCrossSections;
  // HoldsItsFile protects unsaved changes: after a SetCrossSection the counters differ, and the
  // file is not followed until the list is written to it or read into an emptied store.
  return u && u->storeInExperiment == 0 && !u->GetFileName().empty() && u->HoldsItsFile();
}

std::string AttachedCrossSectionFilePath(std::size_t) { return gUserCrossSections->GetFilePath(true); }

bool ReadAttachedCrossSectionFileAgain(std::size_t) {
  const BackgroundWorkHold hold;  // the Monte Carlo windows' workers read the store
  return gUserCrossSections->ReadAgain();
}

bool FollowAttachedCrossSectionFile() {
  // The test must come first, since the path and read functions use gUserCrossSections without
  // checking it for null.
  return CrossSectionStoreFollowsItsFile() &&
         gAttachedCrossSectionFile.Follow(AttachedCrossSectionFilePath, ReadAttachedCrossSectionFileAgain);
}

void NameUnreadableAttachedCrossSectionFile(std::vector<std::string>& names) {
  gAttachedCrossSectionFile.NameUnreadable([](std::size_t) { return CrossSectionStoreFollowsItsFile(); }, names);
}

const TableFileFollower kAttachedCrossSectionFile(FollowAttachedCrossSectionFile,
                                                  NameUnreadableAttachedCrossSectionFile);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Ccross

Ccross::Ccross(const Celement& nucleus, int mechanism, const DifCcross* differential)
    : Celement(nucleus), mechanism(mechanism) {
  if (differential) {
    this->differential = std::make_unique<DifCcross>(*differential);
    crossSection = differential->GetTotal();
  }
}

Ccross::Ccross(const Celement& nucleus, double crossSection, double error, int mechanism, double exLow,
               double exHigh)
    : Celement(nucleus),
      crossSection(crossSection),
      error(error),
      mechanism(mechanism),
      exLow(exLow),
      exHigh(exHigh) {}

Ccross::Ccross(const Ccross& other) : Celement(other) { Assign(other); }

Ccross& Ccross::operator=(const Ccross& other) {
  if (this != &other) Assign(other);
  return *this;
}

void Ccross::Assign(const Ccross& other) {
  Celement::Assign(other);
  crossSection = other.crossSection;
  error = other.error;
  mechanism = other.mechanism;
  exLow = other.exLow;
  exHigh = other.exHigh;
  // Each entry owns its differential, so a copy is made rather than shared. A source without one
  // also clears the target's, which is how SetCrossSection drops the differential of an existing
  // entry.
  differential = other.differential ? std::make_unique<DifCcross>(*other.differential) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// CSfile: look-ups

int CSfile::Find(const Celement& nucleus, int mechanism) const {
  // The search runs from the front, so with a mechanism below 0 the list order decides which entry
  // of the nucleus answers. A miss is a negative number that fails InRange, which lets
  // FindDifferential pass the result on untested.
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    const Ccross& entry = *entries_[i];
    if (entry.IsSameNucleus(nucleus) && (mechanism < 0 || entry.mechanism == mechanism)) return i;
  }
  return kAbsent;
}

int CSfile::FindOtherMechanism(const Celement& nucleus, int mechanism) const {
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
    if (entries_[i]->IsSameNucleus(nucleus) && entries_[i]->mechanism != mechanism) return i;
  return kAbsent;
}

double CSfile::FindCrossSection(const Celement& nucleus, int mechanism) const {
  const int i = Find(nucleus, mechanism);
  return i < 0 ? kAbsentValue : entries_[i]->crossSection;
}

double CSfile::FindError(const Celement& nucleus, int mechanism) const {
  const int i = Find(nucleus, mechanism);
  return i < 0 ? kAbsentValue : entries_[i]->error;
}

int CSfile::FindMechanism(const Celement& nucleus, int mechanism) const {
  const int i = Find(nucleus, mechanism);
  return i < 0 ? kAbsent : entries_[i]->mechanism;
}

double CSfile::GetCrossSectionAt(int i) const { return InRange(i) ? entries_[i]->crossSection : kAbsentValue; }
double CSfile::GetCrossSection(int i) const { return InRange(i) ? entries_[i]->crossSection : 0; }
double CSfile::GetCrossSectionError(int i) const { return InRange(i) ? entries_[i]->error : 0; }
int CSfile::GetMechanism(int i) const { return InRange(i) ? entries_[i]->mechanism : -1; }
int CSfile::GetEntryType(int i) const {
  if (!InRange(i)) return -1;
  return entries_[i]->differential ? 2 : 1;
}
DifCcross* CSfile::GetDifferential(int i) { return InRange(i) ? entries_[i]->differential.get() : nullptr; }
int CSfile::GetZ(int i) const { return InRange(i) ? entries_[i]->GetZ() : 0; }
int CSfile::GetN(int i) const { return InRange(i) ? entries_[i]->GetN() : 0; }
double CSfile::GetExcitationMean(int i) const {
  return InRange(i) ? (entries_[i]->exLow + entries_[i]->exHigh) / 2 : 0;
}
std::string CSfile::GetItemText(int i) const { return InRange(i) ? entries_[i]->GetText(0, true) : "null"; }

std::string CSfile::EntriesText() const {
  // Seventeen significant digits tell different doubles apart, so ReadAgain can compare texts
  // instead of entries. A differential shows here only through the cross section it set.
  std::string out;
  for (const auto& e : entries_)
    out += Format("%d %d %.17g %.17g %d %.17g %.17g\n", e->GetZ(), e->GetN(), e->crossSection, e->error, e->mechanism,
                  e->exLow, e->exHigh);
  return out;
}

int CSfile::Count(int mechanism, int kind) const {
  int count = 0;
  for (const auto& entry : entries_) {
    if (mechanism >= 0 && entry->mechanism != mechanism) continue;
    if ((kind == 1 && entry->differential) || (kind == 2 && !entry->differential)) continue;
    ++count;
  }
  return count;
}

// ---------------------------------------------------------------------------------------------
// CSfile: changes

int CSfile::SetCrossSection(const Celement& nucleus, double crossSection, double error, int mechanism,
                            double exLow, double exHigh) {
  const int i = Find(nucleus, mechanism);
  ++edits_;
  // The entry object stays in place and takes the new values, so its index and a pointer from
  // Entry remain valid, while a pointer to its differential does not.
  if (i >= 0) {
    *entries_[i] = Ccross(*entries_[i], crossSection, error, mechanism, exLow, exHigh);
    return i;
  }
  if (IsFull()) return -2;
  entries_.push_back(std::make_unique<Ccross>(nucleus, crossSection, error, mechanism, exLow, exHigh));
  // This is the count, one more than the new entry's index: the first entry of an empty store
  // gives 1, while updating that entry later gives 0.
  return static_cast<int>(entries_.size());
}

namespace {

// The total of the differential may be the cross section of a user entry.
bool TotalInRange(const DifCcross& differential) {
  return DocumentRange(kUserCrossSectionRange).Contains(differential.GetTotal());
}

}  // namespace

int CSfile::SetDifferential(const Celement& nucleus, int mechanism, const DifCcross* differential) {
  if (!differential) return -1;
  // Checked before the counter rises, so a refused differential does not cut the store off from
  // its file.
  if (!TotalInRange(*differential)) return kTotalOutOfRange;
  const int i = Find(nucleus, mechanism);
  ++edits_;
  if (i >= 0) {
    *entries_[i] = Ccross(*entries_[i], mechanism, differential);
    return i;
  }
  if (IsFull()) return -2;
  entries_.push_back(std::make_unique<Ccross>(nucleus, mechanism, differential));
  return static_cast<int>(entries_.size());
}

// Leaves edits_ alone on purpose of the file link: differentials are not in the attached file, and
// ReadAgain puts them back after Read. Counting them here would make HoldsItsFile false after the
// first such reading, and the file would no longer be followed.
int CSfile::SetDifferentialAt(int i, const DifCcross* differential) {
  if (!InRange(i)) return -1;
  if (!differential) return -2;
  if (!TotalInRange(*differential)) return kTotalOutOfRange;
  Ccross& entry = *entries_[i];
  // The copy is finished before the old differential is released, so the pointer passed in may be
  // the entry's own from GetDifferential.
  entry.differential = std::make_unique<DifCcross>(*differential);
  entry.crossSection = entry.differential->ComputeThetaDistribution();
  entry.error = entry.exLow = entry.exHigh = 0;
  return 1;
}

bool CSfile::Remove(const Celement& nucleus, int mechanism) {
  int i = Find(nucleus, mechanism);
  if (i < 0) return false;
  ++edits_;
  do {
    // Filling the gap with the last entry changes the order: taking A out of A, B, C leaves C, B.
    // Find starts again from the front because the entry moved in may match too.
    entries_[i] = std::move(entries_.back());
    entries_.pop_back();
  } while (mechanism < 0 && (i = Find(nucleus, mechanism)) >= 0);
  return true;
}

// ---------------------------------------------------------------------------------------------
// CSfile: names and files

void CSfile::SetFileName(const std::string& fileName, const std::string& comment, FileNameSource source) {
  // This raises edits_, so a store given a new name does not count as holding that file until it
  // is read or written.
  FreeNames();
  if (fileName.empty()) return;
  fileName_ = FirstLine(fileName);
  comment_ = comment;
  fileNameSource_ = source;
}

void CSfile::FreeNames() {
  ++edits_;
  fileName_.clear();
  comment_.clear();
  fileNameSource_ = FileNameSource::kDocument;
}

const std::string& CSfile::GetFilePath(bool absolute) {
  // The result is a reference to pathText_, so a later GetFilePath or Write can change the text a
  // caller still holds. The last argument is true for a name from a document, which may lie only
  // inside the folder.
  pathText_ = CrossSectionFolderPath(fileName_, absolute, fileNameSource_ == FileNameSource::kDocument);
  return pathText_;
}

int CSfile::Write(const std::string& fileName, const std::string& comment) {
  if (fileName.empty()) {
    if (fileName_.empty()) return -1;
    GetFilePath(true);
  } else {
    // Writing to a file named by the caller leaves fileName_, comment_ and heldEdits_ as they are,
    // so the store stays tied to its own file.
    pathText_ = CrossSectionFolderPath(FirstLine(fileName), true, false);
  }
  if (pathText_.empty()) return -1;
  std::string text = CommentBlock(fileName.empty() ? comment_ : comment);
  char field[64];
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // The line has no place for the excitation interval or the differential, so neither survives a
    // round trip through the file.
    const Ccross& entry = *entries_[i];
    std::snprintf(field, sizeof field, "%d %d ", entry.GetZ(), entry.GetN());
    text += field + ExactNumberText("%8.4g", entry.crossSection);
    if (entry.error > 0) text += " " + ExactNumberText("%8.4g", entry.error);
    std::snprintf(field, sizeof field, " R%d\n", entry.mechanism);
    text += field;
  }
  if (!WriteFileAtomically(pathText_, text)) return -2;
  if (fileName.empty()) {  // the store holds its file as written, which is no change from outside
    heldEdits_ = edits_;
    if (this == gUserCrossSections) {
      gAttachedCrossSectionFile.marks[0] = MarkOfFile(pathText_);
      gAttachedCrossSectionFile.Read(0, true);
    }
  }
  return 1;
}

int CSfile::ReadDataLine(const std::string& line, int mode) {
  double Z = kAbsentValue, N = kAbsentValue, crossSection = kAbsentValue, error = 0;
  // The calls run from the inside out, each starting where the one before stopped: "20 28 1.5 0.2
  // R3" gives Z 20, N 28, cross section 1.5 and error 0.2. The tag is looked up separately below.
  ReadDoubleToken(error, ReadDoubleToken(crossSection, ReadDoubleToken(N, ReadDoubleToken(Z, line.c_str()))));
  const QuantityRange range = DocumentRange(kUserCrossSectionRange);
  // The negated test also refuses a NaN in Z or N. The error is held only against the upper limit,
  // because a value not above 0 stands for no error.
  if (!(Z >= 1 && Z <= kMaxZ && N >= 0 && N <= kMaxNeutronsRead) || !range.Contains(crossSection) || error > range.hi)
    return 0;
  // The limits above keep both numbers within int; a fraction is cut off, so 20.7 becomes 20.
  const int z = static_cast<int>(Z), n = static_cast<int>(N);

  int mechanism = MainMechanism();
  double exLow = 0, exHigh = 0;
  const char* afterTag = FindMechanismTag(line, mechanism);
  if (afterTag && mode == kWithExcitationInterval) {
    const char* afterLow = ReadDoubleToken(exLow, afterTag);
    // In mode 2 a tagged line must carry a lower limit, while an untagged line is still taken with
    // both limits 0.
    if (!afterLow) return 0;
    ReadDoubleToken(exHigh, afterLow);
  }
  const Celement nucleus(z, n, z, true);
  // With A, B, C stored, a second line for A puts C in the first place and appends the new A,
  // giving C, B, A. Removing first also frees a place, so a full store can still take a
  // replacement.
  if (replaceExisting && Find(nucleus, mechanism) >= 0) Remove(nucleus, mechanism);
  return SetCrossSection(nucleus, crossSection, error, mechanism, exLow, exHigh) == -2 ? -2 : 1;
}

int CSfile::Read(int mode) {
  if (fileName_.empty()) return -1;
  const std::string& path = GetFilePath(true);
  if (path.empty()) return -1;
  const bool intoEmptyStore = entries_.empty();
  // Marked before it is read: a write while it is read is followed.
  if (this == gUserCrossSections) gAttachedCrossSectionFile.marks[0] = MarkOfFile(path);
  const std::optional<std::string> text = ReadFileText(path);
  if (this == gUserCrossSections) gAttachedCrossSectionFile.Read(0, text.has_value());
  TableLineNotes notes;
  const int result = text ? ReadText(*text, mode, notes) : -2;
  // Only a list that began empty can match the file. Otherwise -1 is stored, which edits_,
  // counting up from 0, does not equal, so the store is not followed.
  heldEdits_ = intoEmptyStore ? edits_ : -1;
  SayTableLineNotes(path, notes);
  return result;
}

int CSfile::ReadText(const std::string& text, int mode, TableLineNotes& notes) {
  comment_.clear();
  bool full = false;
  notes = ReadTableLines(text, [&](std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '!') {
      comment_ += line + "\r\n";
      return true;
    }
    const int read = ReadDataLine(line, mode);
    // Reading goes on once the store is full, so later comment lines and lines that replace a
    // stored entry are still taken. One dropped line is enough for the result kStoreFull.
    full = full || read == -2;
    return read != 0;  // a line the full store had no room for is no unreadable line (kStoreFull)
  });
  FinishComment(comment_);
  return full ? kStoreFull : 1;
}

bool CSfile::ReadAgain() {
  const std::string before = EntriesText();
  std::vector<std::unique_ptr<DifCcross>> differentials;
  // Moved out before Clear destroys the entries. They go back by index, and SetDifferentialAt
  // turns down one whose index lies past the new end.
  for (auto& entry : entries_) differentials.push_back(std::move(entry->differential));
  Clear();
  Read();
  for (std::size_t i = 0; i < differentials.size(); ++i)
    if (differentials[i]) SetDifferentialAt(static_cast<int>(i), differentials[i].get());
  // Compared only after the differentials are back, since they replace the cross sections read
  // from the file; earlier, an unchanged file could look changed.
  return EntriesText() != before;
}

}  // namespace zefa
