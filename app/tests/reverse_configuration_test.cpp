// The reversed line on the default experiment: which blocks are swapped and
// reversed, what two turns restore, the tuning dipole and the beam at the
// rigidity of the old end, the derived document name and the command.

#include "app/reverse_configuration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/command_ids.h"
#include "app/tests/file_commands_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "commands/tests/experiment_settings_text.h"
#include "documents/line_document_ranges.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/scheme_options.h"

namespace zefa {
namespace {

using testing::FileCommandsTest;

// Gives each test a line with nothing behind the stripper block, so the blocks a test creates are
// the whole line. The scheme angle is a global that a reversal may change, so it is saved first
// and put back in the destructor.
class ReverseConfigurationTest : public FileCommandsTest {
 protected:
  // Relies on a deleted block unlinking itself: the stripper's Next() then gives the following
  // block, and the loop ends at null.
  ReverseConfigurationTest() : savedSchemeAngle_(gSchemeOptions.angle) {
    while (gStripperBlock->Next() != nullptr) delete gStripperBlock->Next();
  }
  ~ReverseConfigurationTest() override { gSchemeOptions.angle = savedSchemeAngle_; }

  // With a null third argument the blocks stand in the order of their creation, as the expected
  // labels show. The edges get different curvatures, 0.1 at the entrance and 0.2 at the exit, so
  // an exchange of edges can be seen even where the rotations are equal.
  static BLOCK_D* Dipole(const char* label, double angle, double beta1, double beta2) {
    auto* d = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, label, nullptr));
    d->SetAngle(angle);
    d->EntranceEdge() = {0.1, beta1};
    d->ExitEdge() = {0.2, beta2};
    d->SetField(2.0);
    return d;
  }
  // The cast is unchecked, so `kind` must be one whose block derives from BLOCK_Compound, such as
  // the material and wedge kinds used here.
  static BLOCK* Matter(int kind, const char* label, double thickness) {
    BLOCK* b = CreateBlock(kind, label, nullptr);
    static_cast<BLOCK_Compound*>(b)->Material().SetThicknessValue(thickness);
    return b;
  }
  // Starts behind the stripper block, which is therefore not in the list.
  static std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (BLOCK* b = gStripperBlock->Next(); b != nullptr; b = b->Next()) labels.push_back(b->GetLabel());
    return labels;
  }
  static double Thickness(BLOCK* b) { return static_cast<BLOCK_Compound*>(b)->Material().GetThicknessInCurrentUnit(); }

  double savedSchemeAngle_;
};

// With an odd number of blocks the third of five has no partner to change places with. The wedge
// there keeps its direction and its thickness of 200, while M1 and M2 on either side get the
// opposite sign.
TEST_F(ReverseConfigurationTest, FiveBlocksKeepTheMiddleOneAsItIs) {
  Dipole("D1", 10, 1, 2);
  BLOCK* m1 = Matter(kMaterialBlock, "M1", 100);
  auto* wedge = static_cast<BLOCK_Wedge*>(Matter(kWedgeBlock, "W", 200));
  BLOCK* m2 = Matter(kMaterialBlock, "M2", 300);
  BLOCK_D* d2 = Dipole("D2", 20, 3, 4);
  ASSERT_TRUE(CreateReverseConfiguration(kTurnAround));
  // The reversal also puts a dipole labelled "tuning" in front of the old last block, so five
  // blocks become six.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"tuning", "D2", "M2", "W", "M1", "D1"}));
  EXPECT_EQ(wedge->direction, 0);
  EXPECT_DOUBLE_EQ(Thickness(wedge), 200);
  EXPECT_DOUBLE_EQ(Thickness(m1), -100);
  EXPECT_DOUBLE_EQ(Thickness(m2), -300);
  // Turning around negates the bend, 20 to -20, and exchanges the edges: the old exit {0.2, 4}
  // becomes the entrance, and the old entrance rotation 3 moves to the exit.
  EXPECT_DOUBLE_EQ(d2->Angle(), -20);
  EXPECT_DOUBLE_EQ(d2->EntranceEdge().rotation, 4);
  EXPECT_DOUBLE_EQ(d2->EntranceEdge().curvature, 0.2);
  EXPECT_DOUBLE_EQ(d2->ExitEdge().rotation, 3);
}

// Four blocks have no middle one, so the wedge is reversed too. The cup and the drift behind it
// don't count among the blocks and are gone afterwards.
TEST_F(ReverseConfigurationTest, FourBlocksAreAllReversedAndTheCupTailIsCut) {
  BLOCK_D* d1 = Dipole("D1", 10, 1, 2);
  auto* wedge = static_cast<BLOCK_Wedge*>(Matter(kWedgeBlock, "W", 200));
  BLOCK* m1 = Matter(kMaterialBlock, "M1", 100);
  Dipole("D2", 20, 3, 4);
  CreateBlock(kFaradayCupBlock, "Cup", nullptr);
  CreateBlock(kDriftBlock, "Behind", nullptr);
  ASSERT_TRUE(CreateReverseConfiguration(kGoBackwards));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"tuning", "D2", "M1", "W", "D1"}));
  // Going backwards marks a reversed wedge with 2; turning around marks it with 1, as the next
  // test shows.
  EXPECT_EQ(wedge->direction, 2);
  EXPECT_DOUBLE_EQ(Thickness(wedge), -200);
  EXPECT_DOUBLE_EQ(Thickness(m1), -100);
  // Going backwards leaves a dipole's orientation.
  EXPECT_DOUBLE_EQ(d1->Angle(), 10);
  EXPECT_DOUBLE_EQ(d1->EntranceEdge().rotation, 1);
}

// The second turn must replace the "tuning" dipole of the first and not reverse it as a block of
// the line, or the labels would hold it twice. The dipoles bend in opposite senses, so a sign that
// was forced and not flipped would show.
TEST_F(ReverseConfigurationTest, TurningAroundTwiceRestoresWedgesAndDipoles) {
  Dipole("D1", 10, 1, 2);
  auto* wedge = static_cast<BLOCK_Wedge*>(Matter(kWedgeBlock, "W", 200));
  Matter(kMaterialBlock, "M1", 100);
  Dipole("D2", -20, 3, 4);
  gSchemeOptions.angle = 270;
  ASSERT_TRUE(CreateReverseConfiguration(kTurnAround));
  EXPECT_EQ(wedge->direction, 1);
  EXPECT_DOUBLE_EQ(gSchemeOptions.angle, 90);
  ASSERT_TRUE(CreateReverseConfiguration(kTurnAround));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"tuning", "D1", "W", "M1", "D2"}));
  EXPECT_EQ(wedge->direction, 0);
  EXPECT_DOUBLE_EQ(Thickness(wedge), 200);
  // The values given at creation. The curvatures aren't listed because Dipole() sets the same pair
  // for both.
  const struct {
    const char* label;
    double angle, beta1, beta2;
  } expected[] = {{"D1", 10, 1, 2}, {"D2", -20, 3, 4}};
  for (const auto& e : expected) {
    BLOCK_D* d = nullptr;
    // Looks each dipole up in the reversed line by its label; the cast holds because only dipoles
    // carry the labels D1 and D2.
    for (BLOCK* b = gStripperBlock->Next(); b != nullptr; b = b->Next())
      if (b->GetLabel() == e.label) d = static_cast<BLOCK_D*>(b);
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->Angle(), e.angle);
    EXPECT_DOUBLE_EQ(d->EntranceEdge().rotation, e.beta1);
    EXPECT_DOUBLE_EQ(d->EntranceEdge().curvature, 0.1);
    EXPECT_DOUBLE_EQ(d->ExitEdge().rotation, e.beta2);
    EXPECT_DOUBLE_EQ(d->ExitEdge().curvature, 0.2);
  }
}

TEST_F(ReverseConfigurationTest, TheBeamBecomesTheSettingNucleusAtTheRigidityOfTheEnd) {
  Dipole("D1", 10, 0, 0);
  // A field of 3.0 against the 2.0 that D1 has from the helper: a rigidity taken from the wrong
  // end would give another energy.
  Dipole("D2", 20, 0, 0)->SetField(3.0);
  gSettingNucleus->SetZNQ(16, 26, -1);
  // Set to a value other than 0, so that the reset checked below can be seen.
  gOptions->MainMechanism = 1;
  ASSERT_TRUE(CreateReverseConfiguration(kTurnAround));
  EXPECT_EQ(gProjectile->GetZ(), 16);
  EXPECT_EQ(gProjectile->GetN(), 26);
  EXPECT_EQ(gOptions->MainMechanism, 0);
  EXPECT_DOUBLE_EQ(gTargetBlock->Material().GetThicknessInCurrentUnit(), 0);
  const double m = gSettingNucleus->GetIonMass();
  // Momentum from rigidity for charge 16: 0.299792458 * 16 * 3.0 * 1000 is about 14390 MeV/c. With
  // a mass near 42 u, the kinetic energy comes to about 61 MeV per mass unit.
  const double p = 0.299792458 * 16 * 3.0 * 1000;  // MeV/c
  const double M = m * 931.494061;
  const double expected = (std::sqrt(p * p + M * M) - M) / m;
  EXPECT_NEAR(gProjectile->GetEnergy(), expected, 1e-6 * expected);
  // The tuning dipole has to be the first block behind the stripper and carry the field of the old
  // last dipole.
  auto* tuning = static_cast<BLOCK_D*>(gStripperBlock->Next());
  EXPECT_EQ(tuning->GetLabel(), "tuning");
  EXPECT_DOUBLE_EQ(tuning->MainField(), 3.0);
  EXPECT_EQ(tuning->ChargeChange(), 0);
}

// Once the cup is cut nothing is left to reverse, so the call returns false and the beam keeps its
// energy. The cut itself stays, so false doesn't mean that the line is unchanged.
TEST_F(ReverseConfigurationTest, ALineWithoutBlocksOnlyLosesItsCupTail) {
  CreateBlock(kFaradayCupBlock, "Cup", nullptr);
  const double energy = gProjectile->GetEnergy();
  EXPECT_FALSE(CreateReverseConfiguration(kTurnAround));
  EXPECT_EQ(gStripperBlock->Next(), nullptr);
  EXPECT_DOUBLE_EQ(gProjectile->GetEnergy(), energy);
}

// The stem ends at the first dot of the file name, so "run.v2.zpp" gives "run". A dot in a folder
// name such as "data.d" doesn't count, and a name without extension still gets ".zpp".
TEST(ReverseDocumentName, KeepsTheStemAndNamesTheMode) {
  EXPECT_EQ(ReverseDocumentName("/home/user/data/run.zpp", kTurnAround), "/home/user/data/run_Zreverse.zpp");
  EXPECT_EQ(ReverseDocumentName("/home/user/data/run.zpp", kGoBackwards), "/home/user/data/run_Creverse.zpp");
  EXPECT_EQ(ReverseDocumentName("/home/user/data/run.v2.zpp", kTurnAround), "/home/user/data/run_Zreverse.zpp");
  EXPECT_EQ(ReverseDocumentName("/home/user/data.d/run", kGoBackwards), "/home/user/data.d/run_Creverse.zpp");
}

TEST_F(ReverseConfigurationTest, TheCommandRedrawsTheSchemeAndOffersTheReversedName) {
  Dipole("D1", 10, 0, 0);
  Dipole("D2", 20, 0, 0);
  commands_.SetDocument(files_.Path() + "/run.zpp", false);
  const std::string saved = files_.Path() + "/run_Zreverse.zpp";
  // Queued before the command runs, because the command asks for the file name before it returns.
  user_.Dialogs().QueueFileName(saved);
  CmReverseConfiguration(kTurnAround, host_, commands_);
  // Two toggles redraw the scheme and leave it shown or hidden as it was.
  EXPECT_EQ(host_.posted, (std::vector<int>{kCmToggleScheme, kCmToggleScheme}));
  EXPECT_EQ(host_.resets, 1);
  ASSERT_EQ(user_.Dialogs().FileRequests().size(), 1u);
  EXPECT_EQ(user_.Dialogs().FileRequests()[0].folder, files_.Path());
  EXPECT_EQ(user_.Dialogs().FileRequests()[0].fileName, "run_Zreverse");
  EXPECT_EQ(commands_.DocumentFile(), saved);
  EXPECT_TRUE(std::filesystem::exists(saved));
}

// A reversed line no document would hold is refused as a tuning is: one message, the
// experiment, the scheme and the document left as they were, nothing offered for saving.
TEST_F(ReverseConfigurationTest, AReversedLineNoDocumentHoldsIsRefusedAndLeftAsItWas) {
  Dipole("D1", 10, 0, 0);
  Dipole("D2", 20, 0, 0);
  commands_.SetDocument(files_.Path() + "/run.zpp", false);
  const std::string before = testing::ExperimentSettingsText();
  const double angle = gSchemeOptions.angle;
  UseTunedLineCheck([]() -> std::optional<std::string> {
    for (BLOCK* b = gStripperBlock->Next(); b != nullptr; b = b->Next())
      if (b->GetLabel() == "tuning") return "tuning would get \"Brho\" 2e+06 Tm";
    return std::nullopt;
  });
  CmReverseConfiguration(kTurnAround, host_, commands_);
  UseTunedLineCheck(LineValueOutsideDocumentRange);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(LastMessage().text,
            "The reverse configuration is refused: tuning would get \"Brho\" 2e+06 Tm.\nThe line is left as it was.");
  EXPECT_EQ(testing::ExperimentSettingsText(), before);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"D1", "D2"}));
  EXPECT_EQ(gSchemeOptions.angle, angle);
  EXPECT_TRUE(host_.posted.empty());
  EXPECT_TRUE(user_.Dialogs().FileRequests().empty());
  EXPECT_EQ(commands_.DocumentFile(), files_.Path() + "/run.zpp");
}

}  // namespace
}  // namespace zefa
