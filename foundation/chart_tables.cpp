#include "foundation/chart_tables.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/background_work.h"
#include "foundation/followed_table_files.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/paths.h"
#include "foundation/table_line_notes.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/file_text.h"
#include "settings/program_paths.h"
#include "settings/databases.h"
#include "settings/isomer_list.h"

namespace zefa {

const std::array<const char*, kNuclideStateCount> gNuclideStateText = {
    "Doesn't exist!",        "Stable",                 "Beta+ decay",           "Beta- decay",
    "Beta+ and Beta- decay", "Alpha decay",            "Alpha and Beta+ decay", "Alpha and Beta- decay",
    "Proton decay",          "Proton and Beta+ decay", "Proton and Alpha decay", "Spontaneous fission",
    "SF and Beta+ decay",    "SF and Beta- decay",     "SF and Alpha decay",    "Unbound",
    "Unknown",               "Beta- and Beta-n decay", "Beta+ and Beta+p decay", "",
};

ChartTable gNuclideStateTable;
ChartTable gDiscoveryTable;
ChartTable gRateStateTable;

namespace {

// The changes made to the nuclide state table since start (NuclideStateChanges).
std::atomic<unsigned> gNuclideStateChanges{0};

bool InTable(int Z, int N) { return Z >= 0 && Z <= kChartMaxZ && N >= 0 && N <= kChartMaxN; }
int CellOf(int Z, int N) { return Z * kChartRowLength + N; }

// The raw state character of a cell minus '0'; 0 outside, -1 for (0, 0).
int RawState(const ChartTable& table, int Z, int N) {
  if (!InTable(Z, N) || table.size() != static_cast<std::size_t>(kChartCellCount)) return 0;
  if (Z == 0 && N == 0) return -1;
  return table[CellOf(Z, N)] - '0';
}

int StateBelowProducible(const ChartTable& table, int Z, int N) {
  const int state = RawState(table, Z, N);
  return state >= kStateProducible ? 0 : state;
}

void SetState(ChartTable& table, const Celement& nucleus, int state) {
  if (!InTable(nucleus.GetZ(), nucleus.GetN()) || table.size() != static_cast<std::size_t>(kChartCellCount)) return;
  table[CellOf(nucleus.GetZ(), nucleus.GetN())] = static_cast<char>('0' + state);
}

}  // namespace

void AllocateChartTables() {
  for (ChartTable* table : {&gNuclideStateTable, &gDiscoveryTable, &gRateStateTable}) table->assign(kChartCellCount, '0');
}

std::string NuclideStateTablePath() { return JoinPath(gWorkDir, "bin/table2016.iso"); }
std::string DiscoveryTablePath() { return JoinPath(gWorkDir, "discovery.iso"); }

namespace {

// A row of at most a row's cells, each a state.
bool IsStateRow(const std::string& word) {
  return word.size() <= static_cast<std::size_t>(kChartRowLength) &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c < '0' + kNuclideStateCount; });
}

// The table from the text of the file at `path`: the number of cells taken.
int ReadChartText(ChartTable& table, const std::string& text, const std::string& path) {
  table.assign(kChartCellCount, '0');
  int Z = 0, taken = 0;
  // A row that is no row of states leaves its element's cells '0'; rows past the last element are not read.
  const TableLineNotes notes = ReadTableLines(text, [&](const std::string& line) {
    bool read = true;
    std::istringstream words(line);
    for (std::string word; words >> word; ++Z) {
      if (Z > kChartMaxZ || !IsStateRow(word)) {
        read = false;
        continue;
      }
      std::copy(word.begin(), word.end(), table.begin() + CellOf(Z, 0));
      taken += static_cast<int>(word.size());
    }
    return read;
  });
  // A file that gave no state is named as a table that cannot be read, not line by line.
  SayTableLineNotes(path, taken > 0 ? notes : TableLineNotes{});
  return taken;
}

}  // namespace

int ReadChartTable(ChartTable& table, const std::string& path) {
  const std::optional<std::string> text = ReadFileText(path);
  return text ? ReadChartText(table, *text, path) : -1;
}

bool WriteChartTable(const ChartTable& table, const std::string& path) {
  if (table.size() != static_cast<std::size_t>(kChartCellCount)) return false;
  std::string text(kChartRowLength, '0');
  text += '\n';
  for (int Z = 1; Z <= kChartMaxZ; ++Z) {
    text.append(table.begin() + CellOf(Z, 0), table.begin() + CellOf(Z, 0) + kChartRowLength);
    text += '\n';
  }
  return WriteFileAtomically(path, text);
}

namespace {

// The state table's file as it was when it was last read or written, and
// the states it held then: the program edits the states it holds before it
// writes them, so only a file that differs from those is a change from outside.
FollowedFiles<1> gNuclideStateFile;
ChartTable gNuclideStatesOnDisk;

// Reads the state table's file, marked first; its states replace the ones
// held (when followed, only states other than those last read or written),
// counted a change when they differ. -1 when the file cannot be read (the
// table held stays), else whether the states held changed.
int ReadNuclideStateFile(bool followed) {
  const std::string path = NuclideStateTablePath();
  gNuclideStateFile.marks[0] = MarkOfFile(path);
  ChartTable read;
  std::optional<std::string> text = ReadFileText(path);
  const bool readable = text && ReadChartText(read, *text, path) > 0;
  gNuclideStateFile.Read(0, readable);
  if (!readable) return -1;
  gNuclideStateFile.KeepText(0, std::move(*text));  // the states on disk are what it gives, as below
  if (followed && read == gNuclideStatesOnDisk) return 0;
  gNuclideStatesOnDisk = read;
  if (read == gNuclideStateTable) return 0;
  const BackgroundWorkHold hold;  // the Monte Carlo windows' workers read the states
  ExpectBackgroundWorkHeld();
  gNuclideStateTable = std::move(read);
  ++gNuclideStateChanges;
  return 1;
}

// Only the file the program read its states from or wrote them to, once it did.
bool FollowNuclideStateFile() {
  FileMark& mark = gNuclideStateFile.marks[0];
  if (mark.path.empty() || mark.path != NuclideStateTablePath() || !FileMayDifferFromText(mark)) return false;
  return ReadNuclideStateFile(true) > 0;
}

void NameUnreadableNuclideStateFile(std::vector<std::string>& names) {
  gNuclideStateFile.NameUnreadable([](std::size_t) { return gNuclideStateFile.HeldFromItsFile(0); }, names);
}

const TableFileFollower kNuclideStateFile(FollowNuclideStateFile, NameUnreadableNuclideStateFile);

}  // namespace

int ReadNuclideStateTable() { return ReadNuclideStateFile(false) < 0 ? -1 : 1; }
int ReadDiscoveryTable() { return ReadChartTable(gDiscoveryTable, DiscoveryTablePath()) < 0 ? -1 : 1; }
int ReadChartTableFile(const std::string& path) { return ReadChartTable(gRateStateTable, path); }
bool WriteNuclideStateTable() {
  const bool written = WriteChartTable(gNuclideStateTable, NuclideStateTablePath());
  // The program's own write is no change from outside.
  if (written) {
    gNuclideStateFile.marks[0] = MarkOfFile(NuclideStateTablePath());
    gNuclideStatesOnDisk = gNuclideStateTable;
  }
  return written;
}
bool WriteDiscoveryTable() { return WriteChartTable(gDiscoveryTable, DiscoveryTablePath()); }

std::string FacilityRateFilePath() { return JoinPath(gProgramDir, "bin/rates/KAVO_rate108.cs"); }

int BuildRateStateTable(double days, int divisor) {
  constexpr double kSecondsPerDay = 24 * 3600;
  CSfile rates;
  rates.SetFileName(FacilityRateFilePath(), {}, FileNameSource::kUser);
  const int read = rates.Read(1);
  const double seconds = days * kSecondsPerDay / (divisor < 2 ? 1 : divisor);
  gRateStateTable = gNuclideStateTable;
  if (read < 1 && read != CSfile::kStoreFull) return read;
  for (int i = 0; i < rates.Count(); ++i) {
    const int Z = rates.GetZ(i), N = rates.GetN(i);
    if (RawState(gNuclideStateTable, Z, N) == kStateUnknown && rates.GetCrossSection(i) * seconds > 1)
      gRateStateTable[CellOf(Z, N)] = static_cast<char>('0' + kStateProducible);
  }
  return read;
}

void SetNuclideState(const Celement& nucleus, int state) {
  const BackgroundWorkHold hold;
  ExpectBackgroundWorkHeld();
  const int Z = nucleus.GetZ(), N = nucleus.GetN();
  if (InTable(Z, N) && gNuclideStateTable.size() == static_cast<std::size_t>(kChartCellCount) &&
      gNuclideStateTable[CellOf(Z, N)] != '0' + state)
    ++gNuclideStateChanges;
  SetState(gNuclideStateTable, nucleus, state);
}

unsigned NuclideStateChanges() { return gNuclideStateChanges; }
void SetDiscoveryState(const Celement& nucleus, int state) { SetState(gDiscoveryTable, nucleus, state); }

int NuclideStateAt(int Z, int N) { return StateBelowProducible(gNuclideStateTable, Z, N); }
int DiscoveryStateAt(int Z, int N) { return StateBelowProducible(gDiscoveryTable, Z, N); }
int RateStateAt(int Z, int N) { return RawState(gRateStateTable, Z, N); }
int GetNuclideState(const Celement& nucleus) { return NuclideStateAt(nucleus.GetZ(), nucleus.GetN()); }
int GetDiscoveryState(const Celement& nucleus) { return DiscoveryStateAt(nucleus.GetZ(), nucleus.GetN()); }
int GetRateState(const Celement& nucleus) { return RateStateAt(nucleus.GetZ(), nucleus.GetN()); }

bool IsInNuclideDatabase(const Celement& nucleus) {
  return InTable(nucleus.GetZ(), nucleus.GetN()) && NuclideRecordNumber(nucleus) > 0;
}

int CountIsomerRecords(const Celement& nucleus) {
  if (!IsDatabaseOpen(gIsomerDatabase)) return -1;
  if (!InTable(nucleus.GetZ(), nucleus.GetN())) return -2;
  int level = 1;
  const int count = FindIsomerRecords(nucleus, level);
  return std::max(count, 0);
}

int FindListedIsomer(const Celement& nucleus) {
  const int code = nucleus.GetZNCode();
  for (int i = 0; i < gIsomerCount; ++i)
    if (gIsomerList[i].code == code) return i;
  return -1;
}

}  // namespace zefa
