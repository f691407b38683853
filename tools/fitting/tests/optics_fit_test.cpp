/*
 * Checks the optics fit from end to end: blocks are appended to a beam line, BuildFitLists
 * collects their varying fields and the constraints, and a run, a report or a restore then works
 * on those lists. The fixture swaps the global solver settings, results folder, beam and user
 * channel for known ones and puts them back afterwards. Block order matters, because blocks take
 * positions along the line and the lists end at the first Faraday cup. The reference line has an
 * analytic solution, so the fitted strength is compared with a number the solver did not produce.
 */
#include "tools/fitting/optics_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "beamline/beam.h"
#include "beamline/drift_block.h"
#include "beamline/fit_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/tests/block_kind_fixture.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "tools/fitting/fit_settings.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::FixedMomentumDipole;
using testing::TempFolder;

// Target, stripper and the blocks a test adds, carbon-12 (6+) as the setting
// nucleus, the default solver settings and the results folder in a temporary folder.
class OpticsFitTest : public BlockKindTest {
 protected:
  // The globals are saved before they are overwritten, so that TearDown can hand them back
  // unchanged to the next test.
  void SetUp() override {
    BlockKindTest::SetUp();
    savedSettings_ = gLevmarSettings;
    savedFolder_ = gFitResultsFolder;
    savedBeam_.Assign(gOpticsBeam);
    gLevmarSettings.opts = kDefaultLevmarOptions;
    gLevmarSettings.itmax = 1000;
    gFitResultsFolder = folder_.Path();
    for (int i = 0; i < kPhaseSpaceSize; ++i) gOpticsBeam[i] = i + 1;
    // The raw pointer is taken before ownership moves into InstallUserChannel. user_ stays usable
    // until TearDown puts the former channel back.
    auto channel = std::make_unique<RecordingUserChannel>();
    user_ = channel.get();
    savedChannel_ = InstallUserChannel(std::move(channel));
  }
  void TearDown() override {
    // The lists are emptied while the blocks still stand, before the base class clears up. The
    // globals then go back in the reverse order of SetUp.
    gOpticsFit.FreeFitLists();
    InstallUserChannel(std::move(savedChannel_));
    gOpticsBeam.Assign(savedBeam_);
    gFitResultsFolder = savedFolder_;
    gLevmarSettings = savedSettings_;
    BlockKindTest::TearDown();
  }

  // Builds a magnetic multipole whose quadrupole field is marked as a fit parameter by use = 1. A
  // test that wants the sextupole field varied too sets SFieldFit on the returned block before it
  // builds the lists.
  static BLOCK_Drift* AddQuadrupole(double length, double fieldKG, const char* label = "Q1") {
    auto* quad = static_cast<BLOCK_Drift*>(Add(kDriftBlock, label));
    quad->SetDriftType(kMagneticMultipole);
    quad->SetEffectiveLengthMode(kKeepLength);
    quad->SetLength(length);
    quad->UpdateEffectiveLength();
    quad->SetCalculateAuto(kKeepField);
    quad->SetQuadrupole(5, fieldKG);
    quad->FieldFit().use = 1;
    return quad;
  }
  // The value is the target D and the precision is the unit its miss is measured in: an equality
  // missed by 1 at precision 0.01 counts as 100.
  static BLOCK_Fit* AddFit(int constraint, int relation, double value, double precision, const char* label = "F1") {
    auto* fit = static_cast<BLOCK_Fit*>(Add(kFitBlock, label));
    fit->constraint = constraint;
    fit->operand = relation;
    fit->value = value;
    fit->precision = precision;
    return fit;
  }
  // Drift 2 m, quadrupole 0.5 m, drift 2 m, Fit R12 = 0; a dipole that
  // transports as a unit matrix gives the rigidity.
  BLOCK_Drift* PointToPointLine(double startK) {
    auto* dipole = new FixedMomentumDipole(3000);
    dipole->SetChargeIndex(0);
    AddDrift(2);
    // The quadrupole starts at zero field because FieldFor reads the aperture and main field from
    // the block itself, so the block has to exist before its start field can be worked out.
    BLOCK_Drift* quad = AddQuadrupole(0.5, 0);
    quad->SetQuadrupole(5, FieldFor(quad, startK));
    AddDrift(2);
    AddFit(1, kFitEqual, 0, 1e-6);
    RecalculateOptics();
    return quad;
  }
  // Pole-tip field (kG) of focusing strength K (1/m^2): K = B / (a Brho).
  static double FieldFor(BLOCK_Drift* quad, double k) {
    // The division by 10 is what an aperture in cm and a rigidity in T m need: 0.01 m per cm times
    // 10 kG per T.
    return k * quad->QuadrupoleAperture() * quad->MainField() / 10;
  }
  // Inverse of FieldFor: with aperture 5 and main field 4, K = 1.5 becomes 3 kG, and 10 * 3 / (5 *
  // 4) gives 1.5 again. The main field must not be zero.
  static double StrengthOf(BLOCK_Drift* quad) {
    return 10 * quad->QuadrupoleField() / (quad->QuadrupoleAperture() * quad->MainField());
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Members are destroyed after TearDown, so the folder outlives its use as gFitResultsFolder.
  TempFolder folder_;
  RecordingUserChannel* user_ = nullptr;

 private:
  LevmarSettings savedSettings_;
  std::string savedFolder_;
  BEAM savedBeam_;
  std::unique_ptr<UserChannel> savedChannel_;
};

TEST_F(OpticsFitTest, ListsParametersAndActiveConstraintsBeforeTheFirstCup) {
  AddDrift(1);                                     // position 3
  BLOCK_Drift* quad = AddQuadrupole(0.5, 2, "QA");  // 4
  // One block can give two parameters: its quadrupole field becomes #01-q and its sextupole field
  // #02-s, both at position 4.
  quad->SFieldFit().use = 1;
  quad->FieldFit().extra = 1;
  quad->FieldFit().lower = -7;
  quad->FieldFit().upper = 8;
  AddFit(1, kFitEqual, 0, 0.001, "FitA");          // 5
  // The inactive block still takes position 6 but gives no constraint. That puts the cup at 7 and
  // the last Fit block behind it, outside the lists.
  AddFit(0, kFitEqual, 0, 0.001, "Off")->active = 0;
  Add(kFaradayCupBlock);                           // 7
  AddFit(2, kFitEqual, 0, 0.001, "Behind");
  gOpticsFit.BuildFitLists();

  EXPECT_EQ(gOpticsFit.ParameterLines(),
            (std::vector<std::string>{"#01-q  Position@004:   QA", "#02-s  Position@004:   QA"}));
  EXPECT_EQ(gOpticsFit.ConstraintLines(), (std::vector<std::string>{"#01    @005:     R12 = 0         FitA"}));
  EXPECT_EQ(gOpticsFit.ConstraintLines()[0].find("FitA"), 33u);
  // The quadrupole entry brings its own limits, with extra set. The sextupole entry sets none and
  // gets -1e99 and 1e99, which leave it free in practice.
  EXPECT_EQ(gOpticsFit.LowerBounds(), (std::vector<double>{-7, -1e99}));
  EXPECT_EQ(gOpticsFit.UpperBounds(), (std::vector<double>{8, 1e99}));
  EXPECT_EQ(gOpticsFit.Parameters()[1].mode, kFitSextupoleField);
  // gates[0] keeps the field found when the lists were built, here 2 kG.
  EXPECT_EQ(quad->FieldFit().gates[0], 2);
  EXPECT_TRUE(gOpticsFit.Ready());
}

// On an electric quadrupole the same use flag selects the voltage instead of a magnetic field,
// while the listed label keeps its letter q.
TEST_F(OpticsFitTest, ElectrostaticQuadrupoleVariesItsVoltage) {
  auto* equad = static_cast<BLOCK_Drift*>(Add(kDriftBlock, "EQ"));
  equad->SetDriftType(kElectricQuadrupole);
  equad->SetLength(0.4);
  equad->SetVoltage(12);
  equad->FieldFit().use = 1;
  AddFit(1, kFitLess, 0, 0.001);
  gOpticsFit.BuildFitLists();
  ASSERT_EQ(gOpticsFit.ParameterCount(), 1);
  EXPECT_EQ(gOpticsFit.Parameters()[0].mode, kFitVoltage);
  EXPECT_EQ(gOpticsFit.Values(), std::vector<double>{12});
  EXPECT_EQ(gOpticsFit.ParameterLines()[0], "#01-q  Position@003:   EQ");
}

// The folder and extension of the document are dropped and its stem is kept, so a log lands in the
// results folder and not beside the document. An empty document path gives the stem noname.
TEST_F(OpticsFitTest, DefaultLogIsTheDocumentsNameInTheResultsFolder) {
  EXPECT_EQ(DefaultOpticsFitLogPath(""), folder_ / "noname.fit");
  EXPECT_EQ(DefaultOpticsFitLogPath("/home/user/data/runs/exp.lpp"), folder_ / "exp.fit");
}

// Chi returns a marker instead of a sum when a list is empty: -777 without parameters, -776
// without constraints. Callers can tell the two apart because a real sum of squares is not
// negative.
TEST_F(OpticsFitTest, ChiMarksMissingParametersAndMissingConstraints) {
  AddFit(1, kFitEqual, 0, 0.001);
  gOpticsFit.BuildFitLists();
  EXPECT_FALSE(gOpticsFit.Ready());
  EXPECT_EQ(gOpticsFit.Chi(), -777);
  // The lists are freed before the Fit block is deleted, so that no list entry is left over from a
  // block that is gone.
  gOpticsFit.FreeFitLists();
  delete gLastBlock;
  AddQuadrupole(0.5, 1);
  gOpticsFit.BuildFitLists();
  EXPECT_EQ(gOpticsFit.Chi(), -776);
}

// Works through one lead and one miss of 1 at P = 0.01. A met inequality leaves 0.001 * exp(-1) /
// 0.01, about 0.037, a broken one 1.001 / 0.01 = 100.1, and a missed equality 100. For a huge lead
// the exponent is expected to stop at 709, where exp(-709), about 1.2e-308, is still above zero in
// a double.
TEST(OpticsFitEffectiveValue, InequalitiesMetFadeAndBrokenOnesCostTheirMiss) {
  const double d = 3, p = 0.01;
  struct Case {
    int relation;
    double v;
    double residual;  // |v_eff - D| / P
  };
  for (const Case& c : {Case{kFitGreater, d + 1, 0.001 * std::exp(-1.0) / p}, Case{kFitGreater, d - 1, 1.001 / p},
                        Case{kFitLess, d - 1, 0.001 * std::exp(-1.0) / p}, Case{kFitLess, d + 1, 1.001 / p},
                        Case{kFitEqual, d + 1, 1 / p}})
    EXPECT_NEAR(std::fabs(EffectiveValue(c.relation, c.v, d) - d) / p, c.residual, 1e-12 * c.residual)
        << c.relation << " " << c.v;
  // The margin of a large lead stays a number.
  EXPECT_EQ(EffectiveValueGreater(1e6, 0), -0.001 * std::exp(-709.0));
}

// The root of 4 cos phi + sin phi / sqrt(K) - 4 sqrt(K) sin phi = 0 with phi = 0.5 sqrt(K).
TEST_F(OpticsFitTest, FitFocusesPointToPoint) {
  // With drifts of L = 2 m, R12 is 2L cos phi + sin phi / sqrt(K) - L^2 sqrt(K) sin phi, which
  // gives the coefficients 4, 1 and 4 above. At K = 1.919379, phi is about 0.693 and the terms are
  // 3.078 + 0.461 - 3.539, zero within rounding. The start at 1.5 lies below that root.
  BLOCK_Drift* quad = PointToPointLine(1.5);
  // A vanishing rigidity would make the start field zero and StrengthOf divide by zero, so the
  // test stops here.
  ASSERT_GT(quad->MainField(), 0.01);
  const OPTICAL_MATRIX& dipole = static_cast<BLOCK_Optic*>(gStripperBlock->Next())->CumulativeMatrix();
  // The analytic root holds for drift, quadrupole and drift alone, so the dipole must add nothing
  // to the matrix.
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    for (int j = 0; j < kPhaseSpaceSize; ++j) ASSERT_EQ(dipole(i, j), i == j ? 1 : 0) << i << j;
  gOpticsFit.BuildFitLists();
  ASSERT_TRUE(gOpticsFit.Ready());
  EXPECT_GE(gOpticsFit.CmFit(DefaultOpticsFitLogPath("")), 0);
  EXPECT_NEAR(StrengthOf(quad), 1.919379, 1e-6 * 1.919379);
  // The line is mirror symmetric, so R11 = R22. With R12 = 0 and a unit determinant R11 is 1 or
  // -1, and the inverted image of a single focusing lens has -1.
  EXPECT_NEAR(static_cast<BLOCK_Fit*>(gLastBlock)->CumulativeMatrix()(kX, kX), -1, 1e-5);
  EXPECT_NEAR(quad->FieldFit().gates[0], FieldFor(quad, 1.5), 1e-12);

  const std::vector<std::string> log = Lines(folder_.Read("noname.fit"));
  ASSERT_GT(log.size(), 20u);
  EXPECT_EQ(log[0].rfind("chi2: Initial  ", 0), 0u);
  auto constraint =
      std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("#01: F1", 0) == 0; });
  ASSERT_NE(constraint, log.end());
  EXPECT_EQ(constraint->substr(59, 3), " 0 ");
  EXPECT_EQ(constraint->substr(70), "|  = 0");
  auto matrix = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("=====", 0) == 0; });
  ASSERT_LT(matrix + 5, log.end());
  std::string zeros;
  for (int c = 0; c < 4; ++c) zeros += "   0        ";
  // The row is one leading space, four cells of 12 characters that each hold a bare 0, and the
  // first 5 characters of the diagonal cell, 54 characters together.
  EXPECT_EQ((matrix + 5)->substr(0, 1 + 48 + 5), " " + zeros + "  1.0");  // column 4 with one decimal
  EXPECT_NE(folder_.Read("noname.fit").find("Levenberg-Marquardt returned "), std::string::npos);

  // Restore goes back to the start of the last rebuild.
  gOpticsFit.CmRestore();
  // After the restore the result reads as not fitted, and the strength is the 1.5 of the list
  // build instead of the fitted value.
  EXPECT_EQ(gOpticsFit.Result(), -777);
  EXPECT_NEAR(StrengthOf(quad), 1.5, 1e-12);
}

// The report gets the same path as a fit but writes to a name with _init appended, so it does not
// replace a fit log. Field and unit flag are compared exactly, since the report has to leave them
// as they were, not merely close.
TEST_F(OpticsFitTest, InitialConditionsReportLeavesTheBlocksAlone) {
  BLOCK_Drift* quad = PointToPointLine(1.5);
  gOpticsFit.BuildFitLists();
  const double field = quad->QuadrupoleField();
  const int unit = static_cast<BLOCK_Fit*>(gLastBlock)->CumulativeMatrix().UnitFlag();
  EXPECT_EQ(gOpticsFit.CmShowInitial(DefaultOpticsFitLogPath("")), 0);
  EXPECT_EQ(folder_.Listing(), "noname.fit_init;");
  EXPECT_EQ(quad->QuadrupoleField(), field);
  EXPECT_EQ(static_cast<BLOCK_Fit*>(gLastBlock)->CumulativeMatrix().UnitFlag(), unit);
  const std::string text = folder_.Read("noname.fit_init");
  EXPECT_EQ(text.rfind("chi2: Initial  ", 0), 0u);
  EXPECT_NE(text.find("Parameters:         LeftBound      Initial     RightBound  |\n#01-q: Q1"), std::string::npos);
}

// Two parameters against one constraint leave the problem underdetermined, so the run returns a
// negative code before it changes a field. The log is compared as a whole, spelling included, so a
// change to that message must be made in both places.
TEST_F(OpticsFitTest, FewerConstraintsThanParametersAreNotFitted) {
  BLOCK_Drift* quad = PointToPointLine(1.5);
  quad->SFieldFit().use = 1;
  quad->SetSextupole(5, 0.25);
  gOpticsFit.BuildFitLists();
  const double field = quad->QuadrupoleField();
  EXPECT_LT(gOpticsFit.CmFit(folder_ / "two.fit"), 0);
  EXPECT_EQ(folder_.Read("two.fit"),
            "Number (1) of fitting constraint blocks should be the same or larger\nthan number (2) of blocks with "
            "varying parameteres\n\nNo fitting process!!!");
  EXPECT_EQ(quad->QuadrupoleField(), field);
  EXPECT_EQ(quad->SextupoleField(), 0.25);
}

// The subfolder does not exist, so the log cannot be opened. The user sees the bare file name, and
// Result keeps the same -2 that CmFit returned.
TEST_F(OpticsFitTest, UnwritableLogIsReportedAndFailsTheRun) {
  PointToPointLine(1.5);
  gOpticsFit.BuildFitLists();
  EXPECT_EQ(gOpticsFit.CmFit(folder_ / "missing/x.fit"), -2);
  ASSERT_EQ(user_->Messages().size(), 1u);
  EXPECT_EQ(user_->Messages()[0].caption, "Couldn't open file!");
  EXPECT_EQ(user_->Messages()[0].text, "x.fit");
  EXPECT_EQ(gOpticsFit.Result(), -2);
}

TEST_F(OpticsFitTest, EscapeBreaksTheFitWithTheBestParametersApplied) {
  BLOCK_Drift* quad = PointToPointLine(1.5);
  // In levmar's option order the three zeros are the stopping thresholds, between the damping
  // scale and the difference step. The run must still be going at evaluation 50, where the queued
  // Escape is expected to take effect.
  gLevmarSettings.opts = {1e-3, 0, 0, 0, 1e-6};  // no threshold ends the run early
  gOpticsFit.BuildFitLists();
  user_->QueueEscapes(1);
  gOpticsFit.CmFit(folder_ / "break.fit");
  const std::string text = folder_.Read("break.fit");
  EXPECT_NE(text.find("Termination reason: USER BREAK after 50 evaluations!\n"), std::string::npos);
  EXPECT_NE(text.find("\nSettings at Target Value minimum: evaluation "), std::string::npos);
  // The best field so far is kept in gates[1], and the block must end up with exactly that value,
  // not with the last one tried.
  EXPECT_EQ(quad->QuadrupoleField(), quad->FieldFit().gates[1]);
  EXPECT_NEAR(StrengthOf(quad), 1.919379, 1e-5);
  // The break request has to be cleared once it is served, or it would still stand at the next
  // fit.
  EXPECT_FALSE(gOpticsFit.BreakRequested());
  const std::vector<std::string>& status = user_->StatusTexts();
  EXPECT_TRUE(std::any_of(status.begin(), status.end(), [](const std::string& text) {
    return text.find("Fitting Evaluation # 50  (c1=") != std::string::npos;
  }));
}

}  // namespace
}  // namespace zefa
