// Abrasion-ablation runs (mode 0): prefragment excitations, hot tin and the
// result files.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "deexcitation/evaporation_run.h"
#include "foundation/scoped_value.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "settings/version_number.h"
#include "settings/worker_count.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// Helpers shared by the tests below. The runs do their work in the constructor, so a test sets the
// beam, the channels and the options first and then only reads results.
class AbrasionAblationRunTest : public testing::EvaporationTest {
 protected:
  // Ex_L and Ex_H of the prefragment (Z, N) of the current beam, from a run
  // that processes the prefragment alone.
  static std::pair<double, double> PrefragmentExcitation(int Z, int N) {
    // The last argument packs the nucleus as Z * 1000 + N, for example 53080 for Z 53 and N 80.
    ManagementAbrationAblation run(false, Celement(Z, N), 0, kRunOneNucleus, false, Z, EvaporationFiles{}, 0, 0,
                                   kPrefragmentCS, 0, nullptr, Z * 1000 + N);
    // Find places the cursor that the next line reads. It is an EXPECT because a googletest ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(run.Find(Z, N, false));
    return {run.Cursor()->Ex_L, run.Cursor()->Ex_H};
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Blank lines are kept, but the newline that ends the text adds no empty element, so the last
    // element is the last line written.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string Golden(const std::string& name) {
    return testing::ReadBytes(testing::SourceDir() + "/deexcitation/tests/data/" + name);
  }
};

TEST_F(AbrasionAblationRunTest, PrefragmentExcitationPerAbradedNucleon) {
  UseBeam(54, 82, 1000, 4, 1000);
  for (int method : {1, 2, 3}) {
    gExcitationModelOptions.method = method;
    for (int n = 3; n <= 20; ++n) {
      // Integer division gives a third of the abraded nucleons to the protons and the rest to the
      // neutrons: n = 3 removes 1 and 2 (Z 53, N 80), n = 20 removes 6 and 14 (Z 48, N 68).
      const int Z = 54 - n / 3, N = 82 - (n - n / 3);
      const auto [low, high] = PrefragmentExcitation(Z, N);
      const double perNucleon = (low + high) / 2 / n;
      EXPECT_GT(perNucleon, 12) << "method " << method << " n " << n;
      EXPECT_LT(perNucleon, 28) << "method " << method << " n " << n;
      // Method 2 has a closed form, with bounds 1.1775 sigma on either side of the mean. For n = 4
      // the mean is 53.2 and sigma 19.2, which gives 30.59 and 75.81 MeV.
      if (method == 2) {
        EXPECT_NEAR(low, 13.3 * n - 1.1775 * 9.6 * std::sqrt(n), 1e-6) << n;
        EXPECT_NEAR(high, 13.3 * n + 1.1775 * 9.6 * std::sqrt(n), 1e-6) << n;
      }
    }
  }
}

TEST_F(AbrasionAblationRunTest, HotTinLosesAboutOneNeutronPerSeparationEnergyAndTwoTemperatures) {
  // 128Sn at 106 MeV: neutrons of about 8 MeV separation energy leave with
  // 2T, T falling from about 2.6 to 1 MeV on the way (a about A/8), so nine to
  // ten of them are emitted and almost nothing else.
  UseBeam(54, 82, 1000, 4, 1000);
  // The excitation interval 101 to 111 is centred on the 106 MeV of the example, and the initial
  // cross section of 100 lets the sums below be read as percentages.
  ManagementAbrationAblation run(false, Celement(50, 78), 0, kRunOneNucleus, false, 46, EvaporationFiles{}, 101, 111,
                                 100, 0, nullptr, 0);
  double residues = 0, massSum = 0, tin = 0;
  for (int Z = 46; Z <= 50; ++Z)
    for (int A = 2 * Z; A <= 128; ++A) {
      // GetCrossSection takes A before Z, whereas Find takes Z and N.
      const double sigma = run.GetCrossSection(A, Z);
      residues += sigma;
      massSum += sigma * A;
      if (Z == 50) tin += sigma;
    }
  // The scan covers Z 46 to 50 and starts at N = Z. A total near 100 shows that hardly any residue
  // falls outside it, which the mean mass below relies on.
  EXPECT_NEAR(residues, 100, 1);
  EXPECT_GT(tin, 90);
  // Nearly all residues are tin, so a mean mass between 117 and 120 means 8 to 11 neutrons lost
  // from 128.
  EXPECT_GT(massSum / residues, 117);
  EXPECT_LT(massSum / residues, 120);
}

TEST_F(AbrasionAblationRunTest, ResultFilesOfArgonOnBeryllium) {
  UseBeam(18, 22, 100, 4, 100);
  // The flags select, in order, the .zcs, .zpd and .zfcs files.
  EvaporationFiles files{true, true, true, "", "", ""};
  {
    ManagementAbrationAblation run(false, Celement(18, 22), 0, kRunAbrasionAblation, false, 15, files, 0, 0,
                                   kFusionCompoundCS, 0, nullptr, 0);
  }
  EXPECT_EQ(folder_.Listing(), "04018_00904.zcs;04018_00904.zfcs;04018_00904.zpd;");
  for (const std::string name : {"04018_00904.zcs", "04018_00904.zpd", "04018_00904.zfcs"}) {
    SCOPED_TRACE(name);
    const std::string text = folder_.Read(name);
    // The first line holds the program version and the full path, which differ between builds and
    // folders. It is checked on its own, and the golden files hold only what follows it.
    const std::string first = "Version " + std::string(kProgramVersionText) + ":     " + (folder_ / name) + "\n";
    // Has to be an ASSERT: the substr below throws when the text is shorter than this first line.
    ASSERT_EQ(text.substr(0, first.size()), first);
    EXPECT_EQ(text.substr(first.size()), Golden(name));
  }
  const std::vector<std::string> zcs = Lines(folder_.Read("04018_00904.zcs"));
  // Element 0 is the version line, so the table's own header starts at element 1.
  EXPECT_EQ(zcs[1], std::string(37, '-'));
  EXPECT_EQ(zcs[2], " Z | N | CS rest | CS sum  | CS init ");
  const std::vector<std::string> zpd = Lines(folder_.Read("04018_00904.zpd"));
  EXPECT_EQ(zpd[1].size(), 151u);
  for (std::size_t i : {std::size_t{3}, std::size_t{5}, std::size_t{7}, zpd.size() - 2, zpd.size() - 1}) EXPECT_EQ(zpd[i].size(), 160u) << i;
}

// Everything a run leaves, nucleus by nucleus in processing order, and its
// totals, written exactly.
std::string RunRecord(ManagementAbrationAblation& run) {
  std::ostringstream out;
  // Seventeen significant digits tell any two different doubles apart, so equal records mean equal
  // values and not just equal roundings.
  out.precision(17);
  const auto values = [&out](const ChannelValues& v) {
    for (double x : v) out << ' ' << x;
  };
  // First and Next move the run's own cursor, and the order of the lines is part of what is
  // compared.
  for (AbraAbla* a = run.First(); a != nullptr; a = run.Next()) {
    out << a->GetKey() << ' ' << a->processed << ' ' << a->csInit << ' ' << a->csSum << ' ' << a->csRest << ' '
        << a->csEvapor << ' ' << a->csParent << ' ' << a->csLost << ' ' << a->initBelowThreshold << ' ' << a->mean
        << ' ' << a->sigma << ' ' << a->temperature << ' ' << a->fissionMean << ' ' << a->fissionSigma << ' '
        << a->par << ' ' << a->dau << ' ' << a->N_P << ' ' << a->N_D;
    values(a->fromParent);
    values(a->toDaughter);
    values(a->parentBelowThreshold);
    out << '\n';
  }
  out << run.GetCount() << ' ' << run.Size() << ' ' << run.LastZ() << ' ' << run.totalRest << ' ' << run.totalLost
      << ' ' << run.totalInit << ' ' << run.totalInitBelowThreshold;
  values(run.totalToDaughter);
  values(run.totalBelowThreshold);
  for (int c : run.cutCounts) out << ' ' << c;
  return out.str();
}

TEST_F(AbrasionAblationRunTest, TheRunOnWorkersIsTheOneThreadRun) {
  // Down to Z 33 the daughters with N = 0 exist only once a parent opens a
  // channel into them (33As does, 34Se..36Kr not) and those below Z 33 are
  // made and removed unrun.
  UseBeam(36, 42, 500, 4, 1000);
  EvaporationFiles files{true, true, false, "", "", ""};
  std::string oneThread, oneThreadFiles;
  // One worker has to come first, since its record and files are the reference for the other pass.
  for (const int workers : {1, 3}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    const ScopedValue count(gNucleusWorkers, workers);
    ManagementAbrationAblation run(false, Celement(36, 42), 0, kRunAbrasionAblation, false, 33, files, 0, 0,
                                   kFusionCompoundCS, 0, nullptr, 0);
    const std::string record = RunRecord(run);
    // Read while the run is still alive, so the files must be complete when the constructor
    // returns.
    const std::string written = folder_.Read("04036_00904.zcs") + folder_.Read("04036_00904.zpd");
    if (workers == 1) {
      oneThread = record;
      oneThreadFiles = written;
      EXPECT_GT(run.totalRest, 0);
      // These two confirm that the run really reaches the case described above, a daughter that
      // exists only because a parent opened a channel into it.
      EXPECT_TRUE(run.Find(33, 0, false));
      EXPECT_FALSE(run.Find(34, 0, false));
      continue;
    }
    EXPECT_EQ(record, oneThread);
    EXPECT_EQ(written, oneThreadFiles);
  }
}

// Escape at the given poll of the run (counted from 1).
class EscapeAtPoll : public RecordingUserChannel {
 public:
  explicit EscapeAtPoll(int poll) : poll_(poll) {}
  // Equality makes Escape true at one poll only, so the run has to remember the abort itself. The
  // count rises before the comparison, which makes the first poll number 1.
  bool EscapePressed() override { return ++polls_ == poll_; }

 private:
  int poll_, polls_ = 0;
};

TEST_F(AbrasionAblationRunTest, EscapeStopsTheRunOnWorkersWhereItStopsTheOneThreadRun) {
  UseBeam(36, 42, 500, 4, 1000);
  std::string oneThread;
  for (const int workers : {1, 4}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    const ScopedValue count(gNucleusWorkers, workers);
    // Each pass gets a new channel so that its polls count from zero and its status texts start
    // empty.
    InstallUserChannel(std::make_unique<EscapeAtPoll>(60));
    // The previous pass leaves this flag at 1, so it is cleared before the next run starts.
    gAbortCalculation = 0;
    ManagementAbrationAblation run(true, Celement(36, 42), 0, kRunAbrasionAblation, false, 30, EvaporationFiles{}, 0,
                                   0, kFusionCompoundCS, 0, nullptr, 0);
    EXPECT_EQ(gAbortCalculation, 1);
    EXPECT_EQ(run.GetCount(), 60);  // 59 nuclei taken, counted from 1
    std::string record = RunRecord(run);
    // With the status texts appended, the worker run must also report the same progress in the
    // same order.
    for (const std::string& text : Recorder().StatusTexts()) record += "\n" + text;
    if (workers == 1) oneThread = record;
    else EXPECT_EQ(record, oneThread);
  }
  gAbortCalculation = 0;
}

TEST_F(AbrasionAblationRunTest, ChannelsOffLeaveTheParentDaughterColumns) {
  UseBeam(18, 22, 100, 4, 100);
  gEvaporationChannels[kChannelFission] = 0;
  EvaporationFiles files{false, true, false, "", "", ""};
  ManagementAbrationAblation run(false, Celement(18, 22), 0, kRunAbrasionAblation, false, 17, files, 0, 0,
                                 kFusionCompoundCS, 0, nullptr, 0);
  const std::vector<std::string> zpd = Lines(folder_.Read("04018_00904.zpd"));
  // With fission off the table loses three columns of nine characters, so the rule shrinks from
  // 151 to 124 and the rows from 160 to 133. The higher last Z than in the full-file test changes
  // the number of rows, not their width.
  EXPECT_EQ(zpd[1].size(), 151u - 3 * 9);
  EXPECT_EQ(zpd[3].size(), 160u - 3 * 9);
}

TEST_F(AbrasionAblationRunTest, ResultFileThatCannotBeWrittenIsReportedOnce) {
  UseBeam(18, 22, 100, 4, 100);
  // This folder does not exist, so none of the three requested files can be opened.
  gPaths[kCrossSectionFolderPath] = folder_ / "missing";
  EvaporationFiles files{true, true, true, "", "", ""};
  ManagementAbrationAblation run(false, Celement(18, 22), 0, kRunAbrasionAblation, false, 17, files, 0, 0,
                                 kFusionCompoundCS, 0, nullptr, 0);
  // The failed output must not cost the calculation: 38Ar, two neutrons below the projectile,
  // still gets its cross section, and the three files together give one message.
  EXPECT_GT(run.GetCrossSection(38, 18), 0);
  EXPECT_EQ(Recorder().Messages().size(), 1u);
  EXPECT_EQ(folder_.Listing(), "");
}

}  // namespace
}  // namespace zefa
