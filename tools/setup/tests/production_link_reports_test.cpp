// Link reports of fragments made in matter, on two parents and three
// daughters: the three reports against golden files, the columns without the
// charge-state option, a target without daughters and a folder that can't be written.

#include "tools/setup/production_link_reports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "platform/system/user_channel.h"
#include "settings/program_options.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// Reads a stored report as text; the tests compare it whole, so tabs and line breaks count as
// well.
std::string LinkGolden(const char* name) {
  return testing::ReadSourceFile(std::string("tools/setup/tests/data/") + name);
}

// Builds a small network of four links by hand: 36S from both parents, 34P from argon and 32Si
// from chlorine. The reports only read these arrays, so no production calculation is needed.
class ProductionLinkReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The electron list is a global option; TearDown puts it back for the other tests.
    savedElectrons_ = gOptions->ChargeStateElectrons;
    gOptions->ChargeStateElectrons = {0, 1, 2};  // three charge-state blocks
    // 40Ar 18+ 17+ from the main mechanism; 38Cl 17+ only from fusion.
    Creglage ar(18, 22);
    ar.SetChargeState(1, 17);
    // Add returns a reference to the stored element. argon is still used after chlorine has been
    // added, and the links take both addresses, so parents_ must keep its elements in place while
    // it grows.
    P2calc& argon = parents_.Add(P2calc(ar, kProjectileFragmentation, 2));
    argon.rate = 1e6;
    argon.entranceEnergy = 80;
    argon.entranceEnergySigma = 1.5;
    argon.exitEnergy = 60.25;
    argon.exitEnergySigma = 2;
    P2calc& chlorine = parents_.Add(P2calc(Creglage(17, 21), kFusionResidue, 1));
    chlorine.rate = 2e4;
    chlorine.entranceEnergy = 70;
    chlorine.exitEnergy = 50;
    D2calc& sulfur = daughters_.Add(D2calc(16, 20));
    // The last number is the link's intensity: 12 for chlorine to 36S appears in the chlorine
    // report as 1.20e+01.
    sulfur.AddPoint(P2D(&argon, 300, 55.5, 1.25, 2.5));
    sulfur.AddPoint(P2D(&chlorine, 10, 45, 3, 12));
    daughters_.Add(D2calc(15, 19)).AddPoint(P2D(&argon, 40, 52, 2, 0.75));
    daughters_.Add(D2calc(14, 18)).AddPoint(P2D(&chlorine, 2, 40, 4, 1.5));
  }
  void TearDown() override { gOptions->ChargeStateElectrons = savedElectrons_; }

  std::vector<int> savedElectrons_;
  P2calcArray parents_;
  D2calcArray daughters_;
};

TEST_F(ProductionLinkReportsTest, ReportsMatchTheGoldenFiles) {
  Ccalc argon(18, 22);
  EXPECT_EQ(ParentLinksReport(daughters_, argon, kProjectileFragmentation), LinkGolden("parent_40Ar_links.txt"));
  EXPECT_EQ(DaughterLinksReport(daughters_, Celement(16, 20, -1, true), 3), LinkGolden("daughter_36S_links.txt"));
  EXPECT_EQ(AllLinksTable(daughters_, 3, daughters_.TotalLinks(), nullptr), LinkGolden("all_links.txt"));
}

TEST_F(ProductionLinkReportsTest, ParentUnderAnotherReactionIsFound) {
  Ccalc chlorine(17, 21);
  const std::string report = ParentLinksReport(daughters_, chlorine, kProjectileFragmentation);
  EXPECT_NE(report.find("Reaction = Fusion -> Residual\n"), std::string::npos);
  EXPECT_NE(report.find("1\t36S\t1.20e+01\n2\t32Si\t1.50e+00\n"), std::string::npos) << report;
  // The requested mechanism has no chlorine link, so the report falls back to the one that has and
  // writes it into the caller's fragment.
  EXPECT_EQ(chlorine.GetMechanism(), kFusionResidue);
  Ccalc absent(20, 20);
  // A nucleus that is in neither array gives an empty string, not a report with a bare heading.
  EXPECT_EQ(ParentLinksReport(daughters_, absent, kProjectileFragmentation), "");
  EXPECT_EQ(DaughterLinksReport(daughters_, absent, 3), "");
}

TEST_F(ProductionLinkReportsTest, NoChargeColumnsWithoutTheOption) {
  // With 0 charge states the Q columns vanish from the heading and the rows alike.
  const std::string table = AllLinksTable(daughters_, 0, 0, nullptr);
  EXPECT_EQ(table.substr(0, table.find('\n')), "N`\tDaugh.\tParent\tRea-n\tEnergy\tdEnergy\tP_Intens\tCS\tLinkInten");
  EXPECT_EQ(table.find("18+"), std::string::npos);
  EXPECT_EQ(AllLinksTable(D2calcArray(), 3, 0, nullptr),
            "N`\tDaugh.\tParent\tQ0\tQ1\tQ2\tRea-n\tEnergy\tdEnergy\tP_Intens\tCS\tLinkInten\n");
}

TEST_F(ProductionLinkReportsTest, PathsAndAnUnwritableFolder) {
  const std::string folder = (testing::RunFolder() / "zefa-link-reports").string();
  // The target index counts from 0, the number in the file name from 1: index 0 gives target1.
  EXPECT_EQ(FragmentLinksPath(folder, "parent", Celement(18, 22, -1, true), 0), folder + "/parent_40Ar_links_target1.txt");
  EXPECT_EQ(AllLinksPath(folder, 2), folder + "/all_links_target3.txt");
  // The raw pointer stays usable for the checks after ownership moves to the installed channel. It
  // must not be used once the previous channel is back, since the recording one may be gone by
  // then.
  auto* channel = new RecordingUserChannel;
  auto previous = InstallUserChannel(std::unique_ptr<UserChannel>(channel));
  // The subfolder is never created, so opening the file for writing has to fail.
  const std::string path = folder + "/missing/all_links_target1.txt";
  EXPECT_FALSE(WriteLinkReport(path, "x"));
  ASSERT_EQ(channel->Messages().size(), 1u);
  EXPECT_EQ(channel->Messages()[0].text, "Can't open file!");
  EXPECT_EQ(channel->Messages()[0].caption, path);
  InstallUserChannel(std::move(previous));
}

}  // namespace
}  // namespace zefa
