/*
 * Holds a table of ionization potentials by element and entry index, read from a text file, with
 * running sums and reference texts. Each line fills one entry, and the sums are made after the
 * last line. The table made by the default constructor is followed: when its file may have
 * changed, the file is read into a temporary table, which replaces the contents of the program's
 * table only if entries differ.
 */
#include "foundation/ionization.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/background_work.h"
#include "foundation/followed_table_files.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/table_line_notes.h"
#include "platform/system/file_text.h"
#include "settings/program_paths.h"

namespace zefa {

s_ionization* gIonization = nullptr;

namespace {

// Takes the digit right after the last dot: "1s2.2p3" gives 2. Without a dot, or with 8, 9 or
// another character after it, the class is 0.
int ClassOfReference(const std::string& text) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot + 1 >= text.size()) return 0;
  const char digit = text[dot + 1];
  return digit >= '0' && digit <= '7' ? digit - '0' : 0;
}

// Static, so that GetReference can return a reference even for an entry without text.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

// The result tells what the entry held: 1 for a nonzero potential plus 2 for a text of its own. A
// shared text does not count.
int s_ion_local::Clear() {
  const int result = (potential_ != 0 ? 1 : 0) + (ownsText_ ? 2 : 0);
  potential_ = 0;
  cumulative_ = 0;
  referenceClass_ = 0;
  ownsText_ = false;
  reference_.reset();
  return result;
}

// Clearing comes before the check, so a refused call (own copy asked for, no text given) returns
// -1 and leaves the entry empty. Otherwise the result is that of Clear, nonzero when something was
// replaced.
int s_ion_local::Set(double potential, bool ownCopy, std::shared_ptr<const std::string> reference) {
  const int cleared = Clear();
  if (ownCopy && !reference) return -1;
  potential_ = potential;
  ownsText_ = ownCopy;
  reference_ = ownCopy ? std::make_shared<const std::string>(*reference) : std::move(reference);
  if (reference_) referenceClass_ = ClassOfReference(*reference_);
  return cleared;
}

const std::string& s_ion_local::GetReference() const { return reference_ ? *reference_ : EmptyText(); }

// Element 0 gets one entry as well, so elements can be indexed directly by Z.
s_ion_z::s_ion_z(int z) : Z(z), chargeEntries(std::max(z, 1)) {}

s_ionization::s_ionization(const std::string& path, std::string* text) { Read(path, text); }

namespace {

std::string IonizationFilePath() {
  std::string path = gIonizationFile;
  MakeAbsolutePath(path, gProgramDir);
  return path;
}

// The ionization file as it was when the program's table was last read, and
// the tables read since start-up that differed from the one held.
FollowedFiles<1> gIonizationFiles;
// The entries of a table: Z of each element Z.
constexpr int kIonizationEntries = kIonizationMaxZ * (kIonizationMaxZ + 1) / 2;
unsigned gIonizationTableChanges = 0;

// The cumulative sums are left out because they follow from the potentials.
bool SameIonizationEntries(const s_ionization& a, const s_ionization& b) {
  for (int Z = 1; Z <= kIonizationMaxZ; ++Z)
    for (int q = 0; q < Z; ++q)
      if (a.GetIonizationEnergy(Z, q) != b.GetIonizationEnergy(Z, q) || a.GetShellNumber(Z, q) != b.GetShellNumber(Z, q) ||
          a.GetConfiguration(Z, q) != b.GetConfiguration(Z, q))
        return false;
  return true;
}

// Reads the program's table again from its file, marked first; true when its
// entries changed (the table is then replaced and counted a change).
bool ReadIonizationFile(std::size_t) {
  const std::string path = IonizationFilePath();
  gIonizationFiles.marks[0] = MarkOfFile(path);
  std::string text;
  s_ionization read(path, &text);
  // A file that opens but gives no positive potential counts as unreadable.
  const bool readable = read.Status() >= 0 && read.MissingCount() < kIonizationEntries;
  gIonizationFiles.Read(0, readable);
  if (readable) gIonizationFiles.KeepText(0, std::move(text));  // the table held now has its entries
  // An unreadable file gets this far too, so it empties a filled table and counts as a change.
  if (gIonization == nullptr || SameIonizationEntries(read, *gIonization)) return false;
  // The table is then assigned in place: its address stays valid, but pointers to single entries
  // must not be kept across this.
  const BackgroundWorkHold hold;  // the Monte Carlo windows' workers read the potentials
  *gIonization = std::move(read);
  ++gIonizationTableChanges;
  return true;
}

// The program's table (made from the file of the path table), once made.
const s_ionization* gFollowedIonization = nullptr;

std::string MarkedIonizationFilePath() {
  const std::string path = IonizationFilePath();
  gIonizationFiles.marks[0] = MarkOfFile(path);
  return path;
}

// Only the table made by the default constructor is followed, and only while gIonization points to
// it; a table read from another path is left alone.
bool FollowIonizationFile() {
  return gIonization != nullptr && gIonization == gFollowedIonization &&
         gIonizationFiles.Follow([](std::size_t) { return IonizationFilePath(); }, ReadIonizationFile);
}

void NameUnreadableIonizationFile(std::vector<std::string>& names) {
  gIonizationFiles.NameUnreadable([](std::size_t) { return gIonizationFiles.HeldFromItsFile(0); }, names);
}

const TableFileFollower kIonizationFile(FollowIonizationFile, NameUnreadableIonizationFile);

}  // namespace

// The path is marked while the argument is built, before the delegated constructor reads the file,
// so a write in between is noticed by the next follow.
s_ionization::s_ionization() : s_ionization(MarkedIonizationFilePath()) {
  gIonizationFiles.Read(0, status_ >= 0 && missing_ < kIonizationEntries);
  gFollowedIonization = this;
}

unsigned IonizationTableChanges() { return gIonizationTableChanges; }

void s_ionization::Read(const std::string& path, std::string* bytes) {
  // Elements are appended, so this must run once per object. Doing it before the file is opened
  // leaves an unreadable table with empty entries that can still be looked up.
  for (int Z = 0; Z <= kIonizationMaxZ; ++Z) elements_.emplace_back(Z);
  std::optional<std::string> text = ReadFileText(path);
  if (!text) {
    status_ = -1;
    return;
  }
  std::shared_ptr<const std::string> lastReference;
  const TableLineNotes notes =
      ReadTableLines(*text, [&](const std::string& line) { return ReadLine(line, lastReference); });
  // Must wait for the last line, since lines may come in any order and a later one may replace an
  // entry.
  Accumulate();
  // A file that gave no entry is named as a table that cannot be read, not line by line.
  SayTableLineNotes(path, missing_ < kIonizationEntries ? notes : TableLineNotes{});
  if (bytes) *bytes = std::move(*text);
}

// Takes Z, q, a potential and an optional flag. A nonzero flag makes the rest of the line a new
// reference text; without it the entry shares the text read last, so the order of lines matters.
bool s_ionization::ReadLine(const std::string& line, std::shared_ptr<const std::string>& lastReference) {
  int Z = 0, q = 0, flag = 0;
  double potential = 0;
  const char* afterZ = ReadIntToken(Z, line.c_str());
  const char* afterQ = afterZ ? ReadIntToken(q, afterZ) : nullptr;
  const char* afterPotential = afterQ ? ReadDoubleToken(potential, afterQ) : nullptr;
  const char* afterFlag = afterPotential ? ReadIntToken(flag, afterPotential) : nullptr;
  // The index Z - q must lie in 0 to Z - 1: for Z = 6, q = 6 goes to entry 0, q = 1 to entry 5,
  // and q = 0 is refused. A nonzero flag needs afterFlag, which is dereferenced below.
  const bool usable = afterPotential && (afterFlag || flag == 0) && Z >= 1 && Z <= kIonizationMaxZ &&
                      Z - q >= 0 && Z - q < Z;
  if (!usable) return false;
  const bool ownCopy = flag != 0;
  if (ownCopy) {
    const char* start = afterFlag;
    if (*start == ',') ++start;
    std::string reference(start);
    // Without a line end find_first_of returns npos, on which erase would throw; the size makes it
    // erase nothing.
    reference.erase(std::min(reference.find_first_of("\r\n"), reference.size()));
    lastReference = std::make_shared<const std::string>(std::move(reference));
  }
  if (elements_[Z].chargeEntries[Z - q].Set(potential, ownCopy, lastReference) != 0) ++replaced_;
  return true;
}

// Sums from the last entry down, so entry i holds the potentials from i to Z - 1: 10, 20, 40 give
// 70, 60, 40. Entries without a positive potential are counted as missing.
void s_ionization::Accumulate() {
  missing_ = 0;
  for (int Z = 1; Z <= kIonizationMaxZ; ++Z) {
    double sum = 0;
    auto& entries = elements_[Z].chargeEntries;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      sum += entry->Potential();
      entry->SetCumulative(sum);
      if (entry->Potential() <= 0) ++missing_;
    }
  }
}

// Here i is the stored index, which ReadLine forms as Z - q: a line with Z = 6 and q = 4 is found
// at i = 2. A Z above the table is taken as its last element.
const s_ion_local* s_ionization::GetEntry(int Z, int i) const {
  const int element = std::min(Z, kIonizationMaxZ);
  if (element < 1 || i < 0 || i >= element) return nullptr;
  return &elements_[element].chargeEntries[i];
}

double s_ionization::Cumulative(int Z, int i) const {
  const s_ion_local* entry = GetEntry(Z, i);
  return entry ? entry->Cumulative() : 0;
}

// Outside the table the answer is a single blank, while an entry without a text gives an empty
// string.
std::string s_ionization::GetConfiguration(int Z, int q) const {
  const s_ion_local* entry = GetEntry(Z, q);
  return entry ? entry->GetReference() : " ";
}

double s_ionization::GetIonizationEnergy(int Z, int q) const {
  const s_ion_local* entry = GetEntry(Z, q);
  return entry ? entry->Potential() : 0;
}

int s_ionization::GetShellNumber(int Z, int q) const {
  const s_ion_local* entry = GetEntry(Z, q);
  return entry ? entry->ReferenceClass() : 0;
}

// Tests i against the caller's Z, before GetEntry lowers a large Z to the last element.
double IonizationCumulative(const s_ionization* table, int Z, int i) {
  if (!table || i >= Z) return 0;
  return table->Cumulative(Z, i);
}

}  // namespace zefa
