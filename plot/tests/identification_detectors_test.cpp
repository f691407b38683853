/*
 * Checks how ChooseDetectors turns a plot kind and the block codes of the options into detector
 * blocks. The tests build their line first, because the choice depends on the blocks standing in
 * it, and then read the chosen blocks and the failure code. The cases go from no cup and no codes,
 * through a cup alone, to codes that name material blocks.
 */
#include <gtest/gtest.h>

#include "beamline/tests/line_fixture.h"
#include "plot/identification_detectors.h"
#include "settings/plot_options.h"

namespace zefa {
namespace {

using testing::LineTest;

class DetectorChoiceTest : public LineTest {
 protected:
  // Clears the codes so that a test rests on no default of the options.
  PlotOptions NoCodes() const {
    PlotOptions o;
    o.dEDetector = o.dE2Detector = o.tkeDetector = o.xDetector = o.x2Detector = o.yDetector = "";
    o.tofStart = o.tofStop = "";
    return o;
  }
};

TEST_F(DetectorChoiceTest, WithoutCupAndCodesEveryKindLacksTheTofSettings) {
  AddDrift(2);
  for (int kind = 0; kind < kIdPlotKindCount; ++kind) {
    const DetectorChoice c = ChooseDetectors(kind, NoCodes());
    EXPECT_EQ(c.failure, kNoTofSettings) << kind;
  }
  EXPECT_STREQ(DetectorFailureText(kNoTofSettings), "TOF settings");
}

TEST_F(DetectorChoiceTest, WithACupEveryDetectorIsTheCupAndATofPlotHasNoPath) {
  AddDrift(2);
  BLOCK* cup = Add(kFaradayCupBlock);
  const DetectorChoice tof = ChooseDetectors(0, NoCodes());
  EXPECT_EQ(tof.detectors.blocks.dEDetector, cup);
  EXPECT_EQ(tof.detectors.blocks.tofStop, cup);
  EXPECT_EQ(tof.failure, kNoTofPath);
  EXPECT_STREQ(DetectorFailureText(tof.failure), "The Path is equal to 0\n\r (for TOF)! Check for Faraday Cup");
  EXPECT_EQ(ChooseDetectors(10, NoCodes()).failure, kDetectorsComplete);  // X-Y needs no time of flight
}

TEST_F(DetectorChoiceTest, CodesPickMatterBlocksBeforeTheCup) {
  BLOCK* first = Add(kMaterialBlock);
  AddDrift(5);
  BLOCK* second = Add(kMaterialBlock);
  Add(kFaradayCupBlock);
  BLOCK* behind = Add(kMaterialBlock);
  PlotOptions o = NoCodes();
  o.tofStart = first->ShortCode();
  o.tofStop = second->ShortCode();
  // One block may serve twice: second is both the TOF stop and the energy-loss detector.
  o.dEDetector = second->ShortCode();
  o.xDetector = behind->ShortCode();
  const DetectorChoice c = ChooseDetectors(0, o);
  EXPECT_EQ(c.detectors.blocks.tofStart, first);
  EXPECT_EQ(c.detectors.blocks.tofStop, second);
  EXPECT_EQ(c.detectors.blocks.dEDetector, second);
  EXPECT_NE(c.detectors.blocks.xDetector, behind);  // behind the cup
  // The refused x code is no failure here, since kind 0 puts time of flight and energy loss on its
  // axes.
  EXPECT_EQ(c.failure, kDetectorsComplete);
  EXPECT_EQ(c.detectors.xCode, kIdTimeOfFlight);
  EXPECT_EQ(c.detectors.yCode, kIdEnergyLoss);
}

}  // namespace
}  // namespace zefa
