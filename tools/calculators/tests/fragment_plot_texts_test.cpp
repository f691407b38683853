/*
 * Pins the exact wording of the title and notes around a fragment plot, and the marker bands of
 * its angle axes. Most texts are built from one break-up reaction made by the fixture together
 * with a settings record whose switches are changed step by step, so later expectations in a test
 * depend on the earlier assignments. Nuclide names are taken from GetText, which leaves the tests
 * independent of how a nuclide is spelled.
 */
#include "tools/calculators/fragment_plot_texts.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/tests/mass_model_fixture.h"
#include "reactions/two_body_kinematics.h"
#include "tools/calculators/kinematics_settings.h"

namespace zefa {
namespace {

class FragmentPlotTextsTest : public testing::MassModelTest {
 protected:
  // 236U* at 5 MeV breaking into 132Sn* and 104Mo* with final 130Sn and 102Mo.
  ReactionCinematique BreakUp() {
    // The excitations 5, 0, 12 and 8 belong to the decaying nucleus, target, fragment and partner;
    // the Q note later shows them as 5.0=>12.0+8.0.
    ReactionCinematique r(1, Celement(92, 144, 92), 5, Celement(6, 6), 0, Celement(50, 82, 50), 12,
                          Celement(42, 62, 42), 8, true);
    r.ejectileFinal = std::make_unique<Celement>(50, 80, 50);
    r.residueFinal = std::make_unique<Celement>(42, 60, 42);
    return r;
  }
};

TEST_F(FragmentPlotTextsTest, TitleNamesTheFinalFragmentsAndThePartner) {
  ReactionCinematique r = BreakUp();
  FissionKinematicsMCSettings s;
  const std::string sn130 = Celement(50, 80).GetText(10), mo102 = Celement(42, 60).GetText(10);
  const std::string sn132 = Celement(50, 82).GetText(10);
  EXPECT_EQ(FragmentPlotTitle(r, s, true), sn130 + "  fragment kinematics (final)");
  s.samplePartner = 1;
  EXPECT_EQ(FragmentPlotTitle(r, s, true), sn130 + "  & " + mo102 + "  fragment kinematics (final)");
  s.bothMustPass = 1;
  EXPECT_EQ(FragmentPlotTitle(r, s, true),
            sn130 + "  & " + mo102 + "  fragment kinematics (final)  $BOTH fragments should pass$");
  // bothMustPass is still 1 here, yet the $BOTH$ text must vanish: it appears only while the
  // partner is sampled too.
  s.samplePartner = 0;
  EXPECT_EQ(FragmentPlotTitle(r, s, false), sn132 + "* fragment kinematics(excited)");
}

TEST_F(FragmentPlotTextsTest, NotesOfTheReactionAndItsQ) {
  ReactionCinematique r = BreakUp();
  const std::string u = Celement(92, 144).GetText(10);
  EXPECT_EQ(FragmentPlotReactionNote(r, kBreakUpKinematics, true, 1, true),
            u + " => " + Celement(50, 80).GetText(10) + "(" + Celement(50, 82).GetText(10) + "*) + " +
                Celement(42, 60).GetText(10) + "(" + Celement(42, 62).GetText(10) +
                "*)        (Projectile Energy : 1.00 MeV/u)");
  const std::string q = FragmentPlotQNote(r, kBreakUpKinematics, false);
  // The Q value itself depends on the mass model, so the test checks the text before and after it
  // and leaves the number open.
  EXPECT_EQ(q.substr(0, 12), "Q reaction: ");
  EXPECT_NE(q.find(" MeV (Excitations 5.0=>12.0+8.0);    Ang.Distr.(CM): Isotropic"), std::string::npos);
}

TEST_F(FragmentPlotTextsTest, MomentumAcceptanceIsNotedOnlyBelow100Percent) {
  FissionKinematicsMCSettings s;
  EXPECT_EQ(FragmentPlotAcceptanceNote(s), "Rectangle Ang.Acc.(mrad): H = +-3000.0(0.5); V = +-3000.0(0.5)");
  // A window of exactly 100 already counts as no momentum limit, so the note stops after the
  // angles.
  s.rigidityWindow = 100;
  s.rectangularAcceptance = 0;
  EXPECT_EQ(FragmentPlotAcceptanceNote(s), "Ellipse Ang.Acc.(mrad): H = +-3000.0(0.5); V = +-3000.0(0.5)");
  s.rigidityWindow = 2.5;
  s.rigidityCentre = 7.1234;
  EXPECT_EQ(FragmentPlotAcceptanceNote(s), "Ellipse Ang.Acc.(mrad): H = +-3000.0(0.5); V = +-3000.0(0.5);  "
                                           "Momentum Acc.: +-2.50 % @ Brho = 7.123 T*m");
}

TEST_F(FragmentPlotTextsTest, LaboratoryAngleAxesGetMarkerBands) {
  double half = 0, centre = 0;
  for (int q : {4, 5}) {
    ASSERT_TRUE(LabAngleMarkerBand(q, half, centre)) << q;
    // Half a pi in milliradians, that is 90 degrees: centred on 0, the band runs from -90 to 90
    // degrees.
    EXPECT_EQ(half, 1570.796326794895);
    EXPECT_EQ(centre, 0.0);
  }
  ASSERT_TRUE(LabAngleMarkerBand(6, half, centre));
  // 45 degrees about a centre of 135 degrees, so this band covers 90 to 180 degrees.
  EXPECT_EQ(half, 785.3981633974475);
  EXPECT_EQ(centre, 2356.194490192345);
  for (int q : {0, 1, 7, 11, 14, 15}) EXPECT_FALSE(LabAngleMarkerBand(q, half, centre)) << q;
}

}  // namespace
}  // namespace zefa
