/*
 * Checks scans, in which one parameter of the two-solenoid model is varied and a chosen quantity
 * at a fixed distance is plotted against it. List entries are turned into a coil and parameter
 * kind, or into a quantity group and offset; the parameter's range follows from the model, and
 * RunTwinsolScan repeats the transport across it. The scan works on the caller's model, so the
 * tests insist that the model is restored afterwards, also when the progress callback stops the
 * scan early.
 */
#include "tools/setup/twinsol_scan.h"

#include <gtest/gtest.h>

#include "beamline/twin_solenoid.h"
#include "tools/setup/twinsol_file.h"
#include "tools/setup/twinsol_plot_texts.h"
#include "tools/setup/twinsol_transport.h"

namespace zefa {
namespace {

// The progress callback decides whether a scan goes on; this one lets it run to its end.
const auto kAlwaysGoOn = [](int) { return true; };

// The default set-up on a coarse grid (2 m in 2 cm steps), so that a scan's 129 transports stay quick.
G_twinsol CoarseModel() {
  G_twinsol model = NewTwinsolModel();
  model.maxDistance = 2;
  model.step = 0.02;
  return model;
}

TEST(TwinsolScanLists, QuantitiesAndParametersFollowTheUsedCoils) {
  const std::vector<std::string> quantities = TwinsolScanQuantities();
  // The 36 entries are six each for beam sigma, beam ray and ray trace, sixteen matrix elements
  // and two fields.
  ASSERT_EQ(quantities.size(), 36u);
  EXPECT_EQ(quantities[0], "01. beam sigma: X");
  EXPECT_EQ(quantities[11], "12. beam ray: A (P&T)");
  EXPECT_EQ(quantities[15], "16. ray trace: P (Y')");
  EXPECT_EQ(quantities[20], "21. matrix: X/Y");
  EXPECT_EQ(quantities[33], "34. matrix: P/P");
  EXPECT_EQ(quantities[35], "36. Field: BZ");

  G_twinsol model = NewTwinsolModel();
  model.coils[2].enabled = true;
  const std::vector<std::string> parameters = TwinsolScanParameters(model);
  // Two used coils give six parameters apiece and the fragment energy comes last, which makes 13.
  // Entry 7 is therefore the second parameter of the second used coil, coils[2].
  ASSERT_EQ(parameters.size(), 13u);
  EXPECT_EQ(parameters[4], "1-st solenoid: 1-st part");
  EXPECT_EQ(parameters[7], "3-nd solenoid: I (Current)");
  EXPECT_EQ(parameters[12], "Fragment energy (MeV/u)");
  EXPECT_EQ(TwinsolParameterAt(model, 7).coil, 2);
  EXPECT_EQ(TwinsolParameterAt(model, 7).kind, kScanCurrent);
  // The energy belongs to no coil, which is marked by -1.
  EXPECT_EQ(TwinsolParameterAt(model, 12).coil, -1);
}

TEST(TwinsolScanLists, QuantityEntriesFallIntoTheirGroups) {
  struct Case {
    int entry, group, offset;
  };
  // In the matrix group the offset names a set of four elements, not a single one. It is the whole
  // part of (entry - 18) / 4, so 18 and 21 both give 0, 26 gives 2 and 33 gives 3.
  for (const Case& c : {Case{0, kScanBeamSigma, 0}, Case{11, kScanBeamRay, 5}, Case{14, kScanRayTrace, 2},
                        Case{18, kScanMatrix, 0}, Case{21, kScanMatrix, 0}, Case{26, kScanMatrix, 2},
                        Case{33, kScanMatrix, 3}, Case{34, kScanFields, 0}, Case{35, kScanFields, 1}}) {
    EXPECT_EQ(SplitTwinsolQuantity(c.entry).group, c.group) << c.entry;
    EXPECT_EQ(SplitTwinsolQuantity(c.entry).offset, c.offset) << c.entry;
  }
}

TEST(TwinsolScanRanges, FollowTheParameter) {
  G_twinsol model = NewTwinsolModel();
  struct Case {
    int kind;
    double from, to;
  };
  // Field, current and effective radius run from 0.2 to 4 times their present value, for example
  // 0.4 to 8 for a field of 2. For the first and second part the lower end exceeds the upper one,
  // which is how a range without room appears.
  for (const Case& c : {Case{kScanPeakField, 0.4, 8}, Case{kScanCurrent, 0.2 * 33.8433, 4 * 33.8433},
                        Case{kScanCoilLength, 0.001, 0.2962}, Case{kScanEffectiveRadius, 0.042, 0.84},
                        Case{kScanFirstPart, 0.3072, -0.1}, Case{kScanSecondPart, 0.3072, -0.1}}) {
    const TwinsolScanRange range = TwinsolParameterRange(model, {0, c.kind});
    EXPECT_NEAR(range.from, c.from, 1e-3) << c.kind;
    EXPECT_NEAR(range.to, c.to, 1e-3) << c.kind;
  }
  // The parts of the default coil leave no room to move it.
  EXPECT_TRUE(TwinsolParameterRange(model, {0, kScanFirstPart}).Empty());
  // The upper end of the energy is likewise four times the present 10 MeV/u.
  EXPECT_NEAR(TwinsolParameterRange(model, {-1, 0}).to, 40, 1e-12);
}

TEST(TwinsolScanRun, FirstPartKeepsTheBlockLengthAndIsRestored) {
  G_twinsol model = CoarseModel();
  model.coils[0].firstHalf = 0.5;
  model.coils[0].secondHalf = 1.0;
  TwinsolCurves curves;
  int calls = 0;
  // The kind serves as the list index here, which works because the first coil's six parameters
  // lead the list.
  const TwinsolScan scan = RunTwinsolScan(model, curves, kScanFirstPart, 0, 1.0, [&](int) {
    // The first call is left out of the check. From the second on, the two parts must still add up
    // to 1.5: what the first part gains, the second loses, so the coil moves inside a block of
    // fixed length.
    if (calls++ > 0) {
      EXPECT_DOUBLE_EQ(model.coils[0].firstHalf + model.coils[0].secondHalf, 1.5);
    }
    return true;
  });
  EXPECT_TRUE(scan.completed);
  EXPECT_EQ(calls, 129);
  EXPECT_NEAR(scan.range.from, 0.3072, 1e-12);
  // The upper end keeps room for the coil length and a margin: 1.5 - 0.5944 - 0.1 = 0.8056.
  EXPECT_NEAR(scan.range.to, 1.5 - 0.5944 - 0.1, 1e-12);
  EXPECT_DOUBLE_EQ(model.coils[0].firstHalf, 0.5);
  EXPECT_DOUBLE_EQ(model.coils[0].secondHalf, 1.0);
  ASSERT_EQ(scan.plots.size(), 3u);
  EXPECT_EQ(scan.plots[1].title, "01. beam sigma: X");
  EXPECT_EQ(scan.plots[0].curves[0]->GetN(), kTwinsolScanIntervals);
  // At the range's start the sigma equals that of the model moved there.
  G_twinsol moved = CoarseModel();
  moved.coils[0].firstHalf = 0.3072;
  // The second part is set by hand to keep the total at 1.5, as the scan does. Otherwise the two
  // sigmas would belong to different blocks.
  moved.coils[0].secondHalf = 1.5 - 0.3072;
  TwinsolCurves fresh;
  ComputeTwinsolTransport(moved, fresh);
  EXPECT_NEAR(scan.plots[1].curves[0]->GetValue(0), fresh.At(0, 1.0), 1e-9);
}

TEST(TwinsolScanRun, MatrixElementsAreShiftedApartAndTheModelIsLeftAsItWas) {
  G_twinsol model = CoarseModel();
  model.coils[1].enabled = true;
  // These curves are taken before the scan touches the model, as the reference for the restoration
  // check below.
  TwinsolCurves before;
  ComputeTwinsolTransport(model, before);
  TwinsolCurves curves;
  const TwinsolScan scan = RunTwinsolScan(model, curves, 6, 20, 2.0, kAlwaysGoOn);  // 2nd coil's B(0), "21. X/Y"
  EXPECT_EQ(scan.quantity.group, kScanMatrix);
  EXPECT_EQ(scan.quantity.offset, 0);
  ASSERT_EQ(scan.plots.size(), 4u);
  const char* titles[] = {"X/X", "X/T [mm/mrad]", "T/X [mrad/mm]", "X/Y"};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(scan.plots[p].title, titles[p]);
  EXPECT_EQ(scan.plots[3].quantities, (std::vector<int>{2, 7, 8, 13}));
  // Restored: a fresh transport gives the curves of before the scan.
  TwinsolCurves after;
  ComputeTwinsolTransport(model, after);
  for (int c = 0; c < kTwinsolCurveCount; ++c)
    for (int i = 0; i <= before.Curve(c).GetN(); ++i)
      ASSERT_DOUBLE_EQ(after.Curve(c).GetValue(i), before.Curve(c).GetValue(i)) << c << " " << i;
  // The second curve of a plot is its element plus 0.001.
  SetTwinsolParameter(model, scan.parameter, scan.range.from);
  EXPECT_NEAR(scan.plots[0].curves[1]->GetValue(0), model.MatrixUpTo(2.0)(1, 1) + 0.001, 1e-12);
}

TEST(TwinsolScanRun, StopsWhenTheProgressSaysSoAndRestoresTheEnergy) {
  G_twinsol model = CoarseModel();
  TwinsolCurves curves;
  // With one coil in use, entry 6 is the fragment energy, and entry 35 is the BZ field. The
  // callback returns false from 50 percent on, which ends the scan about halfway.
  const TwinsolScan scan = RunTwinsolScan(model, curves, 6, 35, 1.0, [](int percent) { return percent < 50; });
  EXPECT_FALSE(scan.completed);
  EXPECT_EQ(scan.plots.size(), 1u);
  EXPECT_DOUBLE_EQ(model.ion.GetEnergy(), 10);
  // Point 10 lies before the stop and has been filled, while point 100 lies beyond it and still
  // holds zero.
  EXPECT_NE(scan.plots[0].curves[1]->GetValue(10), 0);
  EXPECT_EQ(scan.plots[0].curves[1]->GetValue(100), 0);
}

TEST(TwinsolScanNotes, WarnWhenTheScanMovesTheCoilPlace) {
  G_twinsol model = NewTwinsolModel();
  TwinsolScan scan;
  scan.parameter = TwinsolParameterAt(model, 2);  // coil length
  scan.quantity = SplitTwinsolQuantity(3);
  const TwinsolNotes notes = TwinsolScanNotes(scan, "1-st solenoid: Coil Length", "1-st solenoid: x1L", 0.0, true);
  EXPECT_EQ(notes[0], "Beam Sigma     from      \"1-st solenoid: Coil Length\"");
  EXPECT_EQ(notes[1], "1-st solenoid: x1L ;      Z = 0.000 m");
  EXPECT_EQ(notes[2], "Attention!!!    x1L, x1R, xC, x2L, x2R  on these plots are not equal to shown Z!");
  // The plot distance does not move with the coil, so the same coil length scan gives no warning
  // when the last argument is false.
  EXPECT_TRUE(TwinsolScanNotes(scan, "", "Distance to plot rays", 7.4, false)[2].empty());
  scan.parameter = TwinsolParameterAt(model, 3);  // effective radius
  // The effective radius leaves the coil's ends where they are, so a scan of it needs no warning
  // even at a coil place.
  EXPECT_TRUE(TwinsolScanNotes(scan, "", "1-st solenoid: x1L", 0.0, true)[2].empty());
}

}  // namespace
}  // namespace zefa
