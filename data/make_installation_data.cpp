// Makes the installation's data files from the evaluated tables.
// Usage: make_installation_data <source folder> <program folder>
// Writes bin/zefa2016.dbf, bin/isomer.dbf, bin/isomers.txt, bin/table2016.iso,
// bin/ionization.csv, bin/compound.dat, bin/AME2016.zme, the branching ratios
// bin/branching_ratio.zbase, the alpha-decay half-lives bin/alpha_halflives.ztime
// and the fission-barrier tables
// bin/fis-barrier-user.dat, bin/fis-barrier-etfsi.dat and
// bin/fis-barrier-Moller15.dat, discovery.iso beside bin, and the
// charge-exchange data charge_data/x1.data .. x103.data.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "data/compound_materials.h"
#include "data/evaluated_tables.h"
#include "data/fission_barrier_files.h"
#include "data/installation_files.h"
#include "foundation/chart_tables.h"
#include "platform/dbase/dbf_status.h"
#include "platform/system/file_text.h"

namespace {

using namespace zefa;
using namespace zefa::data;

// Shared by Source, Report and Check, which set it and never clear it. main reads it twice: once
// after all sources are read, to stop before any output is written, and once at the end for the
// exit code. One run therefore lists the problems of every source instead of ending at the first.
bool failed = false;
constexpr const char* kNubaseFile = "nubase2020_nubase_4.mas20.txt";

// An unreadable file gives an empty text, so the reader still runs and the remaining sources are
// still tried. The empty result cannot reach an output file, because failed is set here and main
// returns before writing.
std::string Source(const std::string& folder, const char* name) {
  const std::optional<std::string> text = ReadFileText(folder + "/" + name);
  if (!text) {
    std::fprintf(stderr, "make_installation_data: cannot read %s/%s\n", folder.c_str(), name);
    failed = true;
    return "";
  }
  return *text;
}

// Each problem of the file, named with the file; the generator then fails.
void Report(const std::string& file, const SourceProblems& problems) {
  for (const std::string& problem : problems)
    std::fprintf(stderr, "make_installation_data: %s: %s\n", file.c_str(), problem.c_str());
  if (!problems.empty()) failed = true;
}

// A source file read by its reader; each problem of a line is reported.
template <typename Reader>
auto ReadSource(const std::string& folder, const char* name, Reader read) {
  // The list is fresh for each file, so Report puts the right file name before each problem.
  SourceProblems problems;
  auto result = read(Source(folder, name), &problems);
  Report(name, problems);
  return result;
}

// Takes the outcome of a write that has already been tried. A failed write is noted and the
// remaining files are still written.
void Check(bool written, const std::string& path) {
  if (written) return;
  std::fprintf(stderr, "make_installation_data: cannot write %s\n", path.c_str());
  failed = true;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name counts as an argument, hence three. Wrong usage gives exit code 2,
  // which keeps it apart from 1 for failed reading or writing.
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_installation_data <source folder> <program folder>\n");
    return 2;
  }
  const std::string source = argv[1];
  const std::string program = argv[2];
  const std::string bin = program + "/bin";
  std::error_code error;
  // Creates the program folder too where it is missing, which discovery.iso relies on later. With
  // the error_code argument a failure does not throw.
  std::filesystem::create_directories(bin, error);

  // One table filled in turn by the three AME reads below, the masses first and then the two
  // reaction files.
  AmeTable ame;
  // Makes a reader with the signature ReadSource calls. The flags are captured by value because
  // they are gone by the time the inner lambda runs, while ame is captured by reference so that
  // all three reads fill the same table. secondFile counts only when reactions is true.
  const auto readAme = [&ame](bool reactions, bool secondFile) {
    return [&ame, reactions, secondFile](const std::string& text, SourceProblems* problems) {
      if (reactions) ReadAmeReactions(text, ame, secondFile, problems);
      else ReadAmeMasses(text, ame, problems);
      // ReadSource stores the reader's result in a variable, so the lambda must return something;
      // the value is not used.
      return true;
    };
  };
  ReadSource(source, "ame2020_mass_1.mas20.txt", readAme(false, false));
  ReadSource(source, "ame2020_rct1.mas20.txt", readAme(true, false));
  ReadSource(source, "ame2020_rct2_1.mas20.txt", readAme(true, true));
  const std::vector<NubaseState> nubase = ReadSource(source, kNubaseFile, ReadNubase);
  const std::vector<IonizationEnergy> energies =
      ReadSource(source, "nist_asd_ionization_energies.csv", ReadIonizationEnergies);
  const std::vector<ElementalMaterial> materials =
      ReadSource(source, "elements_density_ivalue_nist_geant4.txt", ReadElementalMaterials);
  const std::vector<CompoundMaterial> compounds = ReadSource(source, "compound_materials.tsv", ReadCompoundMaterials);
  const std::vector<BarrierRow> empirical =
      ReadSource(source, "ripl4_empirical-barriers-ripl4.dat", ReadEmpiricalBarriers);
  const std::vector<BarrierRow> etfsi = ReadSource(source, "etfsi_fission_barriers_mamdouh2001.txt", ReadEtfsiBarriers);
  const std::vector<BarrierRow> bskg3 = ReadSource(source, "ripl4_barriers-bskg3.dat", ReadBskg3Barriers);
  // Nothing has been written up to here, so a bad source leaves the data files of an earlier run
  // as they were.
  if (failed) return 1;

  // Problems met while making a table are reported under the output's path. The file has been
  // saved by then and stays, but the exit code becomes 1.
  SourceProblems records;
  Check(MakeNuclideTable(ame, nubase, &records).Save(bin + "/zefa2016.dbf") == kDbfOk, bin + "/zefa2016.dbf");
  Report(bin + "/zefa2016.dbf", records);
  // Without this the nuclide table's problems could be reported again under isomer.dbf.
  records.clear();
  Check(MakeIsomerTable(nubase, &records).Save(bin + "/isomer.dbf") == kDbfOk, bin + "/isomer.dbf");
  Report(bin + "/isomer.dbf", records);
  Check(WriteFileAtomically(bin + "/isomers.txt", MakeIsomerList(nubase)), bin + "/isomers.txt");
  Check(WriteChartTable(MakeNuclideStateTable(nubase), bin + "/table2016.iso"), bin + "/table2016.iso");
  Check(WriteChartTable(MakeDiscoveryTable(nubase), program + "/discovery.iso"), program + "/discovery.iso");
  Check(WriteFileAtomically(bin + "/ionization.csv", MakeIonizationFile(energies)), bin + "/ionization.csv");
  // A material the dictionary cannot hold is an expected outcome: it is printed to stdout and does
  // not set failed.
  std::vector<std::string> leftOut;
  Check(WriteFileAtomically(bin + "/compound.dat", MakeCompoundDictionary(materials, compounds, &leftOut)),
        bin + "/compound.dat");
  for (const std::string& material : leftOut)
    std::printf("make_installation_data: compound.dat: left out %s\n", material.c_str());
  Check(WriteMassExcessTable(ame, bin + "/AME2016.zme"), bin + "/AME2016.zme");
  Check(WriteBranchingRatioTable(nubase, bin + "/branching_ratio.zbase"), bin + "/branching_ratio.zbase");
  Check(WriteAlphaHalfLifeTable(nubase, bin + "/alpha_halflives.ztime"), bin + "/alpha_halflives.ztime");
  // The file name does not tell where the rows come from: fis-barrier-Moller15.dat receives the
  // BSkG3 rows. The comment texts are handed to MakeBarrierTable together with the rows.
  const struct {
    const char* name;
    std::vector<std::string> comments;
    std::vector<BarrierRow> rows;
  } barrierTables[] = {
      {"fis-barrier-user.dat",
       {"Recommended empirical fission barriers, RIPL-4 (R. Capote, M. Sin, 2025), IAEA RIPL fission segment"},
       empirical},
      {"fis-barrier-etfsi.dat",
       {"ETFSI fission barriers: A. Mamdouh, J.M. Pearson, M. Rayet, F. Tondeur, Nucl. Phys. A 679 (2001) 337"},
       etfsi},
      {"fis-barrier-Moller15.dat",
       {"HFB fission barriers with the BSkG3 functional: G. Grams et al., Eur. Phys. J. A 59 (2023) 270 (RIPL-4)",
        "outer = the higher of the two outer barriers"},
       bskg3},
  };
  for (const auto& table : barrierTables) {
    const std::string path = bin + "/" + table.name;
    Check(WriteFileAtomically(path, MakeBarrierTable(table.comments, table.rows)), path);
  }
  const std::string chargeData = program + "/charge_data";
  std::filesystem::create_directories(chargeData, error);
  // Z starts at 1 and the last element is included, one file for each.
  for (int Z = 1; Z <= kChargeExchangeElements; ++Z) {
    const std::string path = chargeData + "/x" + std::to_string(Z) + ".data";
    Check(WriteFileAtomically(path, MakeChargeExchangeFile(Z)), path);
  }
  return failed ? 1 : 0;
}
