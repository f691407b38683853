#pragma once
// The per-nucleus calculation report as text lines: for every registry entry
// of a nucleus (one per mechanism and charge-state combination) its charge
// states and calculation columns side by side, then the nucleus's nuclear
// data, the reaction Q value, the user cross sections and the isomeric
// states. The first character of a line is its style prefix (the styled
// text window draws "_" bold blue, "+" bold green and does not draw it).
// Entry j writes its values from column 35 + 10 j.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/calculated_fragment.h"
#include "foundation/nucleus.h"

namespace zefa {

// Report modes: the full report, and the nuclear data alone.
inline constexpr int kFullReport = 0;
inline constexpr int kNuclearDataReport = 1;

// The registry entries of the nucleus in registry order, at most Z x the
// number of charge-state stages + 1, then sorted highest CompareResultEntries
// first (higher charge states stage by stage, then higher mechanism; ties keep
// their order).
std::vector<int> SortedNucleusEntries(const Celement& nucleus);

// A report is read as soon as it is made: its entries are the registry's
// entries of that moment, which the next calculation or clear may free.
class NucleusReport {
 public:
  // Collects the nucleus's entries. Without any, a copy of the working
  // calculation object gCalc stands in; in mode 0 with the charge-state
  // option it takes the default charge states and is transported (and
  // registered) once more, and its rates shown are 0.
  NucleusReport(const Celement& nucleus, int mode);

  const Celement& Nucleus() const { return nucleus_; }
  int Mode() const { return mode_; }
  // n: the registry entries of the nucleus (0: the stand-in alone).
  int EntryCount() const { return static_cast<int>(entries_.size()); }
  // Entry 0 is the first sorted entry, or the stand-in.
  const Ccalc& Entry(int j) const { return standIn_ ? *standIn_ : *entries_[j]; }
  // The stand-in; null when the nucleus has entries.
  const Ccalc* StandIn() const { return standIn_.get(); }
  // Characters of the report (10 m + 35) and of its lines' buffer (at least
  // 100, 10 m + 45), m = max(n, 1).
  int ReportWidth() const;
  int BufferWidth() const;

  // The nuclide database has the nucleus; its isomer list index (-1 none);
  // the isomer database has levels of it.
  bool InDatabase() const { return inDatabase_; }
  int IsomerListIndex() const { return isomerListIndex_; }
  bool HasIsomerLevels() const { return isomerLevels_; }

  // The report, tabs expanded.
  std::vector<std::string> Lines() const;

 private:
  int ShownEntries() const { return standIn_ ? 1 : EntryCount(); }
  void AddTransmissionState(std::vector<std::string>& lines) const;
  void AddReactionTotals(std::vector<std::string>& lines) const;
  void AddChargeStates(std::vector<std::string>& lines) const;
  void AddColumns(std::vector<std::string>& lines) const;
  void AddDatabaseData(std::vector<std::string>& lines, std::string_view record) const;
  void AddComputedData(std::vector<std::string>& lines) const;
  void AddQValue(std::vector<std::string>& lines) const;
  void AddUserCrossSections(std::vector<std::string>& lines) const;
  void AddIsomers(std::vector<std::string>& lines) const;
  std::string ColumnCell(const Ccalc& entry, int column) const;

  Celement nucleus_;
  int mode_;
  std::vector<const Ccalc*> entries_;
  std::unique_ptr<Ccalc> standIn_;
  bool inDatabase_ = false;
  int isomerListIndex_ = -1;
  bool isomerLevels_ = false;
};

}  // namespace zefa
