#pragma once
// Ionization potentials of the elements Z = 1..110, one entry per charge state,
// read from the ionization file. Entry i of element Z is the potential (eV) of
// the ion that has lost i electrons; a file line for (Z, q) fills entry Z - q.

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zefa {

inline constexpr int kIonizationMaxZ = 110;

// One charge state of one element.
class s_ion_local {
 public:
  // Potential 0, cumulative 0, class 0, text dropped. Returns 1 when a potential
  // was set plus 2 when the entry owned its text.
  int Clear();
  // Clears, then stores the potential and the reference (the entry owns it when
  // ownCopy) and derives the reference class. The result of the clear, or -1
  // when an own copy is asked for no text.
  int Set(double potential, bool ownCopy, std::shared_ptr<const std::string> reference);

  double Potential() const { return potential_; }
  double Cumulative() const { return cumulative_; }
  void SetCumulative(double sum) { cumulative_ = sum; }
  const std::string& GetReference() const;
  // The digit 0..7 after the last '.' of the reference; 0 when there is none.
  int ReferenceClass() const { return referenceClass_; }

 private:
  double potential_ = 0;   // eV; 0 = not set
  double cumulative_ = 0;  // eV, this entry and every entry above it
  bool ownsText_ = false;
  std::shared_ptr<const std::string> reference_;
  int referenceClass_ = 0;
};

// The entries of one element: max(Z, 1) of them.
struct s_ion_z {
  explicit s_ion_z(int Z);
  int Z;
  std::vector<s_ion_local> chargeEntries;
  int Count() const { return static_cast<int>(chargeEntries.size()); }
};

class s_ionization {
 public:
  // Reads the ionization file (lines "Z, q, potential, flag[, reference]"). A
  // file that cannot be opened leaves every potential 0 and the status -1; the
  // lines that hold no entry but blank ones, and a last line without its line
  // end, are named (SayTableLineNotes). `text`, when given, takes the file's bytes as read.
  explicit s_ionization(const std::string& path, std::string* text = nullptr);
  // The ionization file of the path table, under the program folder.
  s_ionization();

  int Status() const { return status_; }
  // Entries without a positive potential, and the lines that replaced an earlier one.
  int MissingCount() const { return missing_; }
  int ReplacedCount() const { return replaced_; }

  // Entry i of element min(Z, 110); null for i outside 0..Z-1 or Z below 1.
  const s_ion_local* GetEntry(int Z, int i) const;
  // Sum in eV of the potentials of entries i..Z-1; 0 when i >= Z.
  double Cumulative(int Z, int i) const;

  // Charge state q of element Z (Z above 110 reads 110): the ground-shell
  // configuration, the binding energy of the electrons left TBE(q) (eV), the
  // ionization energy (eV) and the principal shell number 0..7. A charge
  // state without entry gives " ", 0, 0 and 0.
  std::string GetConfiguration(int Z, int q) const;
  double GetTotalBindingEnergy(int Z, int q) const { return Cumulative(Z, q); }
  double GetIonizationEnergy(int Z, int q) const;
  int GetShellNumber(int Z, int q) const;

 private:
  void Read(const std::string& path, std::string* bytes);
  // False when the line holds no entry.
  bool ReadLine(const std::string& line, std::shared_ptr<const std::string>& lastReference);
  void Accumulate();

  std::vector<s_ion_z> elements_;  // Z = 0..110
  int status_ = 0;
  int missing_ = 0;
  int replaced_ = 0;
};

extern s_ionization* gIonization;
// The tables read again from the ionization file (where it changed on disk,
// FollowTableFiles) whose entries differed from the one held.
unsigned IonizationTableChanges();

// The cumulative binding energy (eV) of entry i of element Z; 0 without a table or for i >= Z.
double IonizationCumulative(const s_ionization* table, int Z, int i);

}  // namespace zefa
