// Fission and two-body fragments in the Monte Carlo, on 238U at 345 MeV/u on
// lead with the line tuned for 132Sn: "Show Prefragments" and the fragment
// information it opens, the check of one such fragment before a run, the
// kinematics each run carries, and the run of 132Sn from the menu.

#include "app/fragment_information_dialog.h"

#include <gtest/gtest.h>

// Before the fixtures that declare zefa::testing, so that its ::testing::Test is gtest's.
#include "montecarlo/tests/mc_run_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <cmath>
#include <string>
#include <vector>

#include "app/monte_carlo_dialog.h"
#include "app/monte_carlo_launch.h"
#include "app/monte_carlo_run.h"
#include "foundation/mechanisms.h"
#include "montecarlo/conjugate_fragment.h"
#include "montecarlo/monte_carlo_choices.h"
#include "montecarlo/tests/fission_beam_setup.h"
#include "plot/mc_trans_isotope_run.h"
#include "plot/window/mc_transmission_window.h"
#include "reactions/two_body_kinematics.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

using testing::ForgetFissionModels;
using testing::MonteCarloRunTest;
using testing::UraniumOnLead;
using testing::kUraniumEnergy;
using testing_support::FindById;
using testing_support::FindControl;
using ui::TCN_MC_Dlg;
using ui::TMCFisInfDlg;

// The control is dereferenced unchecked, so the id has to name a QLabel of that dialog.
std::string TextOf(QWidget& dialog, int id) { return FindControl<QLabel>(dialog, id)->text().toStdString(); }
// std::stod throws when the label doesn't begin with a number, so an empty or worded label ends
// the test with an exception instead of comparing as zero.
double NumberOf(QWidget& dialog, int id) { return std::stod(TextOf(dialog, id)); }

// The beam and line are set up once for the suite, while the axis, source and reaction choices are
// globals put back before each test. A test may therefore change those choices, as the menu test
// does, without passing them on to the next.
class FragmentInformationTest : public MonteCarloRunTest {
 protected:
  static void SetUpTestSuite() {
    MonteCarloRunTest::SetUpTestSuite();
    ASSERT_TRUE(UraniumOnLead());
  }
  static void TearDownTestSuite() {
    ForgetFissionModels();
    MonteCarloRunTest::TearDownTestSuite();
  }
  void SetUp() override {
    MonteCarloRunTest::SetUp();
    gMCAxisChoice = {0, 2};
    gMCIsotopeSource = 0;
    ui::gChosenReaction = kCoulombFission;
  }
  // Deleting a window also deletes its children, and some of these may be in the list as windows
  // of their own. A QPointer turns null when its widget dies, and deleting null does nothing; raw
  // pointers would be deleted twice here. The base fixture is taken down after the windows are
  // gone.
  void TearDown() override {
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows) delete w.data();
    MonteCarloRunTest::TearDown();
  }
  // The nucleus is copied into the fixture first, so the object handed to the dialog lives on
  // after this call and after a temporary argument has gone. The dialog has no parent widget.
  TCN_MC_Dlg* Open(const Creglage& nucleus) {
    nucleus_ = nucleus;
    auto* dialog = new TCN_MC_Dlg(nullptr, nucleus_, 1);
    dialog->SetDeleteOnClose();
    dialog->Create();
    return dialog;
  }
  // Both axes are taken at the second dipole, with quantities 0 and 2, the same pair that SetUp
  // puts in gMCAxisChoice.
  static McRunRequest Request(const Creglage& nucleus, int reaction) {
    McRunRequest request;
    request.nucleus = Ccalc(nucleus);
    request.reaction = reaction;
    request.x = At(0, SecondDipole());
    request.y = At(2, SecondDipole());
    return request;
  }

  // 50 protons and 82 neutrons, so mass number 132: the 132Sn the line is tuned for.
  Creglage nucleus_{50, 82, 50};
  // gtest builds a new fixture object for each test, so the messages counted in a test are its
  // own.
  testing_support::ScriptedUser user_;
};

TEST_F(FragmentInformationTest, ShowPrefragmentsOpensTheFragmentInformationBesideTheDialog) {
  TCN_MC_Dlg* dialog = Open(Creglage(50, 82, 50));
  ASSERT_TRUE(FindById(*dialog, ui::kMcPrefragmentsButton)->isVisible());
  testing_support::ClickControl(*dialog, ui::kMcPrefragmentsButton);
  ASSERT_EQ(dialog->InformationDialogs().size(), 1u);
  TMCFisInfDlg& information = *dialog->InformationDialogs()[0];
  EXPECT_FALSE(information.isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isEnabled());
  EXPECT_EQ(information.windowTitle().toStdString(), "Fission (Two body) fragment information");
  EXPECT_EQ(TextOf(information, ui::kFisParentLabel), "Fissile nucleus");
  // 92 protons and 146 neutrons make 238U, the beam nucleus itself.
  EXPECT_EQ(TextOf(information, ui::kFisParentText), Celement(92, 146).GetText(0));
  EXPECT_EQ(TextOf(information, ui::kFisParentEnergyLabel), "Fissile nucleus energy =");
  EXPECT_EQ(TextOf(information, ui::kFisParentEnergy), "345.0");
  EXPECT_EQ(TextOf(information, ui::kFisFinalFragmentText), Celement(50, 82).GetText(0));
  // The fragment is thrown forward or backward from a nucleus already moving at 345 MeV/u, so its
  // energy limits lie on either side of the beam energy.
  EXPECT_LT(NumberOf(information, ui::kFisEnergyMin), kUraniumEnergy);
  EXPECT_GT(NumberOf(information, ui::kFisEnergyMax), kUraniumEnergy);
  EXPECT_FALSE(TextOf(information, ui::kFisFragmentText).empty());
  EXPECT_FALSE(TextOf(information, ui::kFisResidualText).empty());
  EXPECT_FALSE(FindById(information, ui::kFisLowCrossSectionPicture)->isVisible());
  testing_support::SaveRenderings(information, "fragment_information");

  // The dialog stays usable: a second one opens beside the first.
  testing_support::ClickControl(*dialog, ui::kMcPrefragmentsButton);
  EXPECT_EQ(dialog->InformationDialogs().size(), 2u);
  // Close (id 1) closes one; Quit closes the dialog with the rest.
  QPointer<TMCFisInfDlg> first = dialog->InformationDialogs()[0];
  // Closing may hide a dialog or destroy it. The QPointers make both outcomes testable: a
  // destroyed dialog reads as null, and the checks below accept null or not visible.
  QPointer<TMCFisInfDlg> second = dialog->InformationDialogs()[1];
  testing_support::ClickControl(*first, kIdOk);
  QApplication::processEvents();
  EXPECT_TRUE(!first || !first->isVisible());
  ASSERT_TRUE(second && second->isVisible());
  testing_support::ClickControl(*dialog, kIdCancel);
  QApplication::processEvents();
  EXPECT_TRUE(!second || !second->isVisible());
}

// Uranium has 92 protons, so a fragment with 94 leaves a negative number for its partner. The user
// gets one message and no window.
TEST_F(FragmentInformationTest, AFragmentTheFissileNucleusCannotGiveOpensNoInformation) {
  TCN_MC_Dlg* dialog = Open(Creglage(94, 150, 94));
  testing_support::ClickControl(*dialog, ui::kMcPrefragmentsButton);
  EXPECT_TRUE(dialog->InformationDialogs().empty());
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "There is not a conjugate fission fragment for this case!");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Error!");
}

// The dialog is built straight from hand-filled values, with no reaction calculated.
TEST_F(FragmentInformationTest, TwoBodyInformationNamesTheProjectileAndWarnsOfTinyCrossSections) {
  struct Case {
    double crossSection;
    const char* text;
    bool picture;
  };
  // The warning picture's limit is bracketed from both sides: zero and 1e-81 show it, 1e-79
  // doesn't.
  const Case cases[] = {{0, "0.0e+00", true}, {1e-81, "1.0e-81", true}, {1e-79, "1.0e-79", false}};
  for (const Case& c : cases) {
    ConjugateFragmentValues values;
    values.parent = "48Ca";
    values.crossSection = c.crossSection;
    TMCFisInfDlg information(nullptr, values);
    // Qt reports a child of a hidden window as not visible, so the picture can be checked only
    // once the dialog is shown.
    information.show();
    EXPECT_EQ(TextOf(information, ui::kFisParentLabel), "Projectile");
    EXPECT_EQ(TextOf(information, ui::kFisParentEnergyLabel), "Projectile energy =");
    EXPECT_EQ(TextOf(information, ui::kFisCrossSection), c.text);
    EXPECT_EQ(FindById(information, ui::kFisLowCrossSectionPicture)->isVisible(), c.picture) << c.text;
    if (c.crossSection == 0) testing_support::SaveRenderings(information, "fragment_information_two_body");
  }
}

// The momentum option starts at 0 against 1 for the angles, so the check below proves that it was
// changed, even though the run itself is refused.
TEST_F(FragmentInformationTest, OneFragmentWithoutConjugateIsRefusedBeforeAnyWindow) {
  gOptions->McReactionAng = 1;
  gOptions->McReactionMom = 0;
  EXPECT_EQ(StartMonteCarloTransmission(nullptr, Request(Creglage(94, 150, 94), kCoulombFission)), nullptr);
  EXPECT_EQ(gOptions->McReactionMom, 1);  // follows the angles for fission
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, kNoConjugateFragment);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TMcTransGraph*>(w), nullptr);
}

TEST_F(FragmentInformationTest, RunsCarryTheKinematicsOfTheirFragment) {
  // Both options are set before the reference record and the run are made, so the limits and the
  // sampled fragments come from the same settings.
  gOptions->McReactionMom = 0;
  gOptions->FisEXsigma = 0;
  std::unique_ptr<ConjugateKinematics> record;
  const Creglage tin(50, 82, 50);
  ASSERT_NE(ComputeConjugateFragment(record, tin, kCoulombFission), nullptr);
  const ConjugateFragmentValues shown = DescribeConjugateFragment(*record);

  const std::unique_ptr<McRecordSet> records = MakeMcRecords(Request(tin, kCoulombFission));
  ASSERT_EQ(records->GetMCRecordCount(), 1);
  // The cast is to a reference, so a record of another type throws std::bad_cast here.
  MC_TransPlot& run = dynamic_cast<McTransIsotopeRun&>(*records->GetMCRecord(0)).Run();
  ASSERT_GT(run.PrepareIsotope(), 0);  // the preparation makes the kinematics of the settings in force
  ASSERT_NE(run.Kinematics(), nullptr);
  const double e0 = MidTargetBeamEnergy();
  // The reference is the beam energy at mid-target, not the 345 MeV/u at which the beam arrives.
  EXPECT_NEAR(static_cast<double>(run.Kinematics()->projectile.energyPerMass), e0, 1e-9 * e0);
  // The starting values lie far outside any real energy, so the first fragment replaces both.
  double lowest = 1e50, highest = -1e50, widest = 0;
  for (int i = 0; i < 1000; ++i) {
    // CreateFragment turns the beam particle into the fragment in place. Direction and energy are
    // put back on every pass, or the next fragment would start from the last one.
    run.velocity.Set(0, 0, 1);
    run.SetEnergyAndSpeed(kUraniumEnergy);
    run.CreateFragment(false);
    lowest = std::min(lowest, run.energy);
    highest = std::max(highest, run.energy);
    widest = std::max(widest, run.velocity.AngleTransverse());
  }
  EXPECT_GE(lowest, shown.energyMin);
  EXPECT_LE(highest, shown.energyMax);
  EXPECT_LE(widest, shown.maxLabAngle * (1 + 1e-6));
  // Staying inside the limits isn't enough, since a run giving one constant energy would pass that
  // too. With limits of 300 and 400, for instance, the sampled energies would have to spread over
  // more than 50.
  EXPECT_GT(highest - lowest, 0.5 * (shown.energyMax - shown.energyMin));

  // The same nucleus made by projectile fragmentation has no partner fragment to calculate, so its
  // run holds no kinematics.
  const std::unique_ptr<McRecordSet> beam = MakeMcRecords(Request(tin, kProjectileFragmentation));
  EXPECT_EQ(dynamic_cast<McTransIsotopeRun&>(*beam->GetMCRecord(0)).Run().Kinematics(), nullptr);
}

TEST_F(FragmentInformationTest, FromTheMenuShowPrefragmentsThenARunOfThatFragment) {
  ui::InstallMonteCarloDialog();
  // Starting from another reaction than fission shows that the button follows the choice in the
  // list: hidden at first, visible once fission is picked.
  ui::gChosenReaction = kProjectileFragmentation;
  CmMonteCarlo(nullptr, kCmMonteCarloStripper);
  TCN_MC_Dlg* dialog = nullptr;
  // The menu command hands back no pointer, so the dialog is looked for among the visible
  // top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TCN_MC_Dlg*>(w); d && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(FindById(*dialog, ui::kMcPrefragmentsButton)->isVisible());
  auto* reactions = FindControl<QComboBox>(*dialog, ui::kMechanismChoiceList);
  const int line = reactions->findText(gMechanismNames[kCoulombFission]);
  ASSERT_GE(line, 0);
  reactions->setCurrentIndex(line);
  // Qt emits activated for a user's choice but not for setCurrentIndex, so it is emitted by hand.
  emit reactions->activated(line);  // as the user picks it
  ASSERT_TRUE(FindById(*dialog, ui::kMcPrefragmentsButton)->isVisible());
  testing_support::ClickControl(*dialog, ui::kMcPrefragmentsButton);
  ASSERT_EQ(dialog->InformationDialogs().size(), 1u);
  EXPECT_EQ(TextOf(*dialog->InformationDialogs()[0], ui::kFisFinalFragmentText), Celement(50, 82).GetText(0));

  auto* xBlocks = FindControl<QComboBox>(*dialog, ui::kMcXBlockList);
  xBlocks->setCurrentIndex(xBlocks->findText(QString::fromStdString(SecondDipole()->GetLabel())));
  testing_support::ClickControl(*dialog, ui::kMcRunButton);
  // The run window is searched for among the dialog's descendants. If there isn't exactly one, the
  // first message shown to the user is printed as the likely reason.
  const auto windows = dialog->findChildren<TMcTransGraph*>();
  ASSERT_EQ(windows.size(), 1u) << (user_.Channel().Messages().empty() ? "" : user_.Channel().Messages()[0].text);
  TMcTransGraph& window = *windows[0];
  testing_support::Render(window);
  // The slice size is set before the slice runs, so a single call tries exactly 1000 events.
  window.SetSliceEvents(1000);
  window.RunSlice();
  EXPECT_EQ(window.Counters().tried, 1000);
  EXPECT_GT(window.Records()->Passed(0), 0);
  dialog->close();
  // The launcher isn't part of the fixture and would outlast this test, so an empty one takes its
  // place.
  InstallMonteCarloLauncher({});
}

}  // namespace
}  // namespace zefa
