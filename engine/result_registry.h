#pragma once
// The registry of calculated nuclei (gResults): one Ccalc per nucleus, charge
// states and production mechanism, with the summed rate; and the second result
// table (gAuxResults): a working list of fragment copies and the isomer entries.
// Program-wide state, from start-up to teardown, per thread: a worker of a
// parallel run registers into its own registry, which the run merges.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/calculated_fragment.h"
#include "foundation/calculation_hold.h"

namespace zefa {

// The registry: entries 0..gLastResultIndex are in use and owned here.
inline constexpr int kMaxResults = 40000;
extern thread_local std::vector<std::unique_ptr<Ccalc>> gResults;  // kMaxResults entries
// Index of the last entry; -1 when empty.
extern thread_local constinit int gLastResultIndex;
// Sum of the rates (result slot 0) of the registry's entries, pps.
extern thread_local constinit double gResultRateSum;

// The stamp of the registry's entries: the text of everything that entered
// them (settings, options, tables), from the source the program installs at
// start-up. The registry takes it when it goes from empty to holding an
// entry; equal stamps, results of equal settings. Without a source installed
// on the thread (the workers of a parallel run, the core's tests) the stamp is
// empty.
using ResultStampSource = std::function<std::string()>;
void UseResultStampSource(ResultStampSource source);
// The stamp of the settings in force now.
std::string CurrentResultStamp();
// The stamp of the registry's entries; empty with an empty registry.
const std::string& ResultsStamp();
// The entries take the stamp of the settings in force: results read from a
// document together with the settings they were calculated with.
void RestampResults();
// While one lives (the outermost of nested ones), the first entry of an empty
// registry takes the stamp as it was when the pin was made: a calculation that
// switches settings for a while (the mechanism of each run, the setting
// fragment's cross-section method) stamps its results with the settings in
// force around it. A pin holds the calculation (foundation/calculation_hold.h):
// the outermost one starts it.
class ResultStampPin {
 public:
  ResultStampPin();
  ~ResultStampPin();
  ResultStampPin(const ResultStampPin&) = delete;
  ResultStampPin& operator=(const ResultStampPin&) = delete;

 private:
  // Before the hold: the outermost pin of a thread that holds no calculation follows the table files.
  bool outermost_;
  CalculationHold hold_;
};
// True while a pin lives: a calculation runs, its settings maybe switched.
bool ResultStampPinned();

// The second result table: indexes 0..29999 the working list of fragments
// (Ccalc copies, 0..gLastAuxResultIndex), from kIsomerResultBase on the
// isomer entries (Cisomer), entry i at kIsomerResultBase + i for
// i = 0..gLastIsomerIndex.
inline constexpr int kIsomerResultBase = 30000;
inline constexpr int kMaxIsomerResults = 5000;
inline constexpr int kAuxResultCount = kIsomerResultBase + kMaxIsomerResults;
extern thread_local std::vector<std::unique_ptr<Celement>> gAuxResults;  // kAuxResultCount entries
// The last working-list entry in use; -1 when empty.
extern thread_local constinit int gLastAuxResultIndex;
// The last isomer entry in use; -1 when there are none.
extern thread_local constinit int gLastIsomerIndex;

// Set while a plot command borrows the registry: clearing it then keeps the
// isomer entries and the production lists of the matter blocks.
inline uint8_t gKeepProductionLists = 0;

// Transmission factors within [0.999, 1.0001) are stored as exactly 1.
inline constexpr double kFullTransmissionLow = 0.999;
inline constexpr double kFullTransmissionHigh = 1.0001;

// Kinds of FindResult and CountResults.
enum ResultMatch : int {
  kMatchNucleus = 0,             // same Z and A
  kMatchSetting = 1,             // same nucleus, beam answer and charge states (Creglage::IsSame)
  kMatchNucleusMechanism = 2,    // same nucleus and mechanism
  kMatchIdentity = 3,            // same nucleus, all charge states and mechanism
  kMatchLargestRate = 4,         // the entry of the nucleus with the largest rate
};

// Stores a copy of the fragment unless an entry of the same nucleus, charge
// states and main mechanism exists (that one stays as it is) or the registry
// is full. Either entry then gets the main mechanism in slot 2 and every slot
// from 6 on within [0.999, 1.0001) becomes 1.
void RegisterResult(const Ccalc& fragment);

// The first entry (index order) that matches as the kind says; kind 4 the
// entry of the nucleus with the largest rate (the first of equal ones).
// -1 for no match, another kind or an empty registry.
int FindResult(const Creglage& nucleus, int kind, int mechanism);
// The number of entries matching kinds 0 to 3 (0 for another kind); -1 when
// the registry is empty.
int CountResults(const Creglage& nucleus, int kind, int mechanism);
// The first entry of the nucleus that fails the kind-1 test (kind 1) or has
// another mechanism (kind 2); -1 otherwise.
int FindDifferingResult(const Creglage& nucleus, int kind, int mechanism);
// FindResult kind 0 for a bare nucleus.
int FindNucleusResult(const Celement& nucleus);

// Removes every entry of the nucleus (the last entry fills each gap, so the
// order changes) and recomputes the rate sum. Returns the number removed.
int RemoveNucleusResults(const Celement& nucleus);
// Empties the registry; unless gKeepProductionLists is set, also the isomer
// entries and the production lists of the matter blocks.
void ClearResults();
// Appends the entry as it is (no identity test), adding its rate to the sum;
// false when the registry is full.
bool AppendResult(std::unique_ptr<Ccalc> entry);
// Entry i (in use) becomes the one given; the rate sum stays.
void ReplaceResult(int i, std::unique_ptr<Ccalc> entry);
// The entries in order, taken out: the registry is left empty (its isomer
// entries and the production lists stay).
std::vector<std::unique_ptr<Ccalc>> TakeResultEntries();

// The registry's entries with their rate sum and stamp, and the isomer
// entries, as RegistryKeep puts them aside.
struct RegistryContents {
  std::vector<std::unique_ptr<Ccalc>> entries;
  double rateSum = 0;
  std::string stamp;
  std::vector<std::unique_ptr<Celement>> isomers;
  bool withIsomers = false;
};
// Takes the entries and, with isomers, the isomer entries out, leaving them empty.
RegistryContents TakeRegistryContents(bool isomers);
// Replaces the entries (and the isomer entries when they were taken) with the contents.
void RestoreRegistryContents(RegistryContents contents);
// -1, 0 or +1: the sign of the first difference of Z, N, the charge states
// stage by stage (then the number of stages) and the mechanism.
int CompareResultEntries(const Ccalc& a, const Ccalc& b);
// Reorders the entries by ascending CompareResultEntries (stable).
void SortRegistry();
// Reorders the entries by descending CompareResultEntries (stable): higher Z,
// then N, charge states and mechanism first.
void SortResultsDescending();

// The working list.
void ClearAuxResults();
// Appends a copy unless the list holds 30000 fragments.
void AppendAuxResult(const Ccalc& fragment);
// The working list := copies of the registry's entries in order.
void CopyResultsToAux();

// The index i of the first isomer entry with the nucleus's Z and A; -1 when
// there are no isomer entries, -2 when none matches.
int FindIsomerResult(const Celement& nucleus);
// Deletes the isomer entries.
void ClearIsomerEntries();
// Rebuilds the isomer entries from the registry's entries in order; returns
// gLastIsomerIndex.
int CollectIsomers();

// Percentage of everything produced of the nucleus, over all mechanisms, that
// reaches the end of the line; -777 when nothing of it was transmitted. With
// `estimate` the active abrasion-fission mechanisms without a registered rate
// are estimated from those with one (nothing when there are none).
double OverallTransmission(const Celement& nucleus, bool estimate);

}  // namespace zefa
