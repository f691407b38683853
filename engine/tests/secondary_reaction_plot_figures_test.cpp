// The figures of the target-output plots of the secondary reactions from
// hand-filled output curves and parent records: the notes at the full
// thickness, the total-to-primary ratio, the parent chart and its bands.

#include "engine/secondary_reaction_plot_figures.h"

#include <gtest/gtest.h>

#include "engine/tests/registry_fixture.h"
#include "foundation/compound.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "reactions/secondary_reaction_filter.h"
#include "reactions/secondary_reactions.h"
#include "reactions/secondary_transmissions.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {
namespace {

// The curves follow a simple formula and the parents are added by hand, so the expected figures
// can be worked out from the numbers in the tests. Both live in globals, which are emptied again
// after a test.
class SecondaryReactionPlotFiguresTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    // Gives curves whose last point is 10, as points_ has already set the global to 20 when SetUp
    // runs.
    CreateSecondaryTransmissions(gSecondaryReactionPoints / 2);
    // Curve c of set s at point j: (c + 1) (j + 1) 10^-(3 + s).
    for (int s = 0; s < 2; ++s)
      for (int c = 0; c < kSecondaryTransmissionCount; ++c) {
        distribution& d = *gSecondaryTransmissions[s][c];
        d.SetRange(0, 100);
        // At the last point, j = 10, curve c of set 0 is (c + 1) x 11e-3 and that of set 1 a tenth
        // of it.
        for (int j = 0; j <= d.GetN(); ++j) d.SetValue(j, (c + 1) * (j + 1) * std::pow(10.0, -3 - s));
      }
    gSecondaryParentList.clear();
  }
  void TearDown() override {
    gSecondaryParentList.clear();
    for (SecondaryTransmissionSet& set : gSecondaryTransmissions)
      for (std::unique_ptr<distribution>& d : set) d.reset();
    RegistryLineTest::TearDown();
  }
  // The share is what decides whether a parent enters the chart; the remaining values play no part
  // here and are zero.
  static void AddParent(int Z, int N, double share) {
    gSecondaryParentList.emplace_back(Celement(Z, N, -1), share, 0, 0, 0, 0);
  }
  // The 7 and the 42 come back in the count note. The filter mode is set for the target-output run
  // alone.
  SecondaryReactionPlotFigures Figures(const Celement& fragment, int filterMode = 0) {
    SecondaryReactionFilter filter;
    filter.FilterUse[kTargetOutputRun] = filterMode;
    return ComputeSecondaryReactionPlotFigures(fragment, Compound(4, 100, kMgPerCm2), 100, 7, 42, filter);
  }

  // Lasts as long as the fixture, so the notes see the same 20 points that the curves were made
  // for.
  ScopedValue<int> points_{gSecondaryReactionPoints, 20};
};

TEST_F(SecondaryReactionPlotFiguresTest, NotesQuoteTheFullThicknessPoint) {
  AddParent(18, 22, 1.0);  // the beam's record is never shown
  AddParent(17, 21, 0.3);
  AddParent(17, 20, 1e-31);
  const SecondaryReactionPlotFigures f = Figures(Celement(16, 20, 16));
  ASSERT_TRUE(f.parents.has_value());
  // The beam's record and the share of 1e-31 are dropped, which leaves one value of three records.
  EXPECT_EQ(f.parents->value, std::vector<double>{0.3});
  // Point 10 of 20 / 2: (c + 1) x 11e-3.
  EXPECT_NE(f.parents->outputNote.find("Total: 1.10e-02     Primary: 2.20e-02     Secondary: 3.30e-02"),
            std::string::npos)
      << f.parents->outputNote;
  // Curve 0 over curve 1 is 1.1e-2 / 2.2e-2 = 0.5; curves 3 and 4 give 4 x 11e-3 and 5 x 11e-3.
  EXPECT_EQ(f.parents->ratioNote,
            "Total / Primary: 5.00e-01      Lost fragments: 4.40e-02      Without corrections: 5.50e-02");
  EXPECT_EQ(f.countNote, "Number of nuclei in secondary reactions calculations: 7    Square: 42");
  EXPECT_NE(f.titleNote.find("(NPsec=20)"), std::string::npos);
  // The low end is the smallest value of a set, curve 0 at point 0; the high end is the largest,
  // curve 4 at point 10.
  EXPECT_DOUBLE_EQ(f.sets[0].low, 1e-3);
  EXPECT_DOUBLE_EQ(f.sets[1].high, 5 * 11e-4);
  EXPECT_DOUBLE_EQ(f.xHigh, 101);
  EXPECT_GT(f.fragmentRange, f.beamRange);  // 36S at the beam's energy per nucleon goes further than 40Ar
}

TEST_F(SecondaryReactionPlotFiguresTest, NoPrimaryGivesNoRatioAndNoParentNoChart) {
  // Makes the primary output at the full thickness practically zero. Dividing by it would give
  // about 1e128, so the ratio is expected to read 0 instead.
  gSecondaryTransmissions[0][1]->SetValue(10, 9e-131);
  AddParent(18, 22, 1.0);
  // A share of 1e-30 is still too small to be shown, while 2e-30 below is enough for a chart.
  AddParent(17, 21, 1e-30);
  const SecondaryReactionPlotFigures f = Figures(Celement(16, 20, 16));
  EXPECT_FALSE(f.parents.has_value());
  // Adds to the list of the first call, so the second call sees three records.
  AddParent(17, 20, 2e-30);
  const SecondaryReactionPlotFigures g = Figures(Celement(16, 20, 16));
  ASSERT_TRUE(g.parents.has_value());
  EXPECT_EQ(g.parents->ratioNote.rfind("Total / Primary: 0.00e+00", 0), 0u) << g.parents->ratioNote;
}

TEST_F(SecondaryReactionPlotFiguresTest, ChartRangesAndFilterBands) {
  AddParent(18, 22, 1.0);
  AddParent(19, 24, 0.5);
  // The expected lower limits lie 2.4 below the smaller of fragment and beam: 4 - 2.4 = 1.6, but
  // 18 - 2.4 = 15.6 for the fragment with Z = 20. The upper limits lie 1.4 above the parent 19,
  // 24, and the heavier fragment 20, 25 does not raise them.
  struct Case {
    const char* name;
    Celement fragment;
    int mode;
    double zLow, zHigh, nLow, nHigh;
    bool bands;
  } cases[] = {
      // Filter deltas 5 and 5 close to the beam and to the fragment.
      {"light fragment, box", Celement(4, 4, 4), SecondaryReactionFilter::kBox, 1.6, 20.4, 1.6, 25.4, true},
      {"light fragment, line", Celement(4, 4, 4), SecondaryReactionFilter::kLine, 1.6, 20.4, 1.6, 25.4, false},
      {"near the beam, box", Celement(8, 12, 8), SecondaryReactionFilter::kBox, 5.6, 20.4, 9.6, 25.4, false},
      {"heavier than the beam", Celement(20, 25, 20), SecondaryReactionFilter::kBoxOrLine, 15.6, 20.4, 19.6, 25.4,
       false},
  };
  for (const Case& c : cases) {
    const SecondaryReactionPlotFigures f = Figures(c.fragment, c.mode);
    ASSERT_TRUE(f.parents.has_value()) << c.name;
    const ParentChart& chart = *f.parents;
    EXPECT_DOUBLE_EQ(chart.zLow, c.zLow) << c.name;
    EXPECT_DOUBLE_EQ(chart.zHigh, c.zHigh) << c.name;
    EXPECT_DOUBLE_EQ(chart.nLow, c.nLow) << c.name;
    EXPECT_DOUBLE_EQ(chart.nHigh, c.nHigh) << c.name;
    // A band needs the box mode and a gap between the two filter regions. For the fragment 8, 12
    // the Z edge 8 + 5.5 = 13.5 is already above 18 - 5.5 = 12.5, so no band is left.
    EXPECT_EQ(chart.zBand.has_value(), c.bands) << c.name;
    EXPECT_EQ(chart.nBand.has_value(), c.bands) << c.name;
    if (c.bands) {
      // Z from 18 - 5 - 0.5 down to 4 + 5 + 0.5, N from 22 - 5 - 0.5 down to 9.5.
      EXPECT_DOUBLE_EQ(chart.zBand->centre, 11.0) << c.name;
      // The band runs from 9.5 to 12.5, which is 1.5 to either side of 11, and is widened by 1e-5.
      EXPECT_NEAR(chart.zBand->half, 1.5 + 1e-5, 1e-12) << c.name;
      EXPECT_DOUBLE_EQ(chart.nBand->centre, 13.0) << c.name;
    }
  }
}

}  // namespace
}  // namespace zefa
