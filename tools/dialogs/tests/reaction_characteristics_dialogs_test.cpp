/*
 * Opens the reaction table for a 48Ca beam on a 208Pb target and checks the texts it prints, along
 * with the participant and energy tables it opens. The tables take their input from globals, which
 * the fixture points at its own beam and nucleus and clears again afterwards. The child tables are
 * modal, so a callback is set up before the click that opens one, and it reads the table while it
 * is open. The last test runs the dialog through the registry instead of constructing it.
 */
#include "tools/dialogs/reaction_characteristics_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "beamline/tests/line_fixture.h"
#include "deexcitation/reaction_new.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/tests/mass_model_fixture.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing_support::TypeInto;

// 48Ca at 5 MeV/u on 208Pb.
class ReactionCharacteristicsTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    gTargetBlock->Material() = Compound(82, 1, kMicron);
    // Comes after the assignment, which replaces the whole material and would discard the mass.
    // 208 selects the isotope, where the line above gives only the element.
    gTargetBlock->Material().SetComponentMass(0, 208);
    gProjectile = &beam_;
    gSelectedNucleus = &selected_;
  }
  void TearDown() override {
    // Events still pending run while the globals point to live objects. The pointers are then
    // cleared, because beam_ and selected_ die with the fixture.
    QApplication::processEvents();
    gSelectedNucleus = nullptr;
    gProjectile = nullptr;
    LineTest::TearDown();
  }
  // The energy table the reaction table opens, read before it closes.
  std::string EnergyTableText(T_REACTION_CHARACTERISTICS_Dlg& dialog, int id, const char* render = nullptr) {
    std::string text;
    testing_support::WhenModalShows<T_RCE_Dlg>([&](T_RCE_Dlg& table) {
      text = table.Text(id);
      if (render) testing_support::SaveRenderings(table, render);
    });
    testing_support::ClickControl(dialog, kCharacteristicsEnergyButton);
    return text;
  }

  testing::FormulaMasses masses_;
  testing_support::ScriptedUser user_;
  Cproj beam_{20, 28, 20, 5, 1, kPnA};
  Creglage selected_{20, 28};
};

TEST_F(ReactionCharacteristicsTest, TablesPrintTheReactionAndItsParticipants) {
  T_REACTION_CHARACTERISTICS_Dlg dialog(nullptr);
  dialog.show();
  const ReactionNew& r = dialog.Reaction();
  EXPECT_EQ(dialog.Text(24320), "13.50");  // Rc
  EXPECT_EQ(dialog.Text(24323), Format("%.2f", r.Xf));
  EXPECT_EQ(dialog.Text(kReactionTableParticipants), r.compound.GetText() + "*");
  EXPECT_EQ(dialog.Text(kReactionTableParticipants + 2), r.projectile.GetText());
  EXPECT_EQ(dialog.Text(kCharacteristicsEnergyEdit), "5");
  testing_support::SaveRenderings(dialog, "reaction_characteristics");

  testing_support::WhenModalShows<TParticipant_Dlg>([](TParticipant_Dlg& table) {
    // 82 protons and 126 neutrons make 208Pb. The buttons run compound, target, projectile, so the
    // click on the second one below opens the target's table.
    EXPECT_EQ(table.windowTitle().toStdString(), Celement(82, 126).GetText());
    EXPECT_EQ(table.Text(24352), "6.96");  // R
    EXPECT_EQ(table.Text(24357), "6.48");  // Ra
    testing_support::SaveRenderings(table, "participant_characteristics");
  });
  testing_support::ClickControl(dialog, kReactionTableParticipants + 1);

  EXPECT_EQ(EnergyTableText(dialog, 14326, "reaction_energy_characteristics"), "5.00");
}

TEST_F(ReactionCharacteristicsTest, EnergiesBelowTheLowestBecomeIt) {
  T_REACTION_CHARACTERISTICS_Dlg dialog(nullptr);
  dialog.show();
  for (const char* typed : {"0", "abc"}) {
    TypeInto(dialog, kCharacteristicsEnergyEdit, typed);
    // Both "0" and the unreadable "abc" become 0.001, which the table's two decimals print as
    // 0.00. The edit and the reaction below show the value itself.
    EXPECT_EQ(EnergyTableText(dialog, 14326), "0.00") << typed;
    EXPECT_EQ(dialog.Text(kCharacteristicsEnergyEdit), "0.001");
    EXPECT_DOUBLE_EQ(dialog.Reaction().energy, 0.001);
  }
}

TEST_F(ReactionCharacteristicsTest, UnknownMassExcessesShowUnknown) {
  T_REACTION_CHARACTERISTICS_Dlg dialog(nullptr);
  // Set between construction and show(), so that the texts are filled in from the absent value.
  dialog.Reaction().Q = kAbsentValue;  // a participant without mass excess
  dialog.show();
  EXPECT_EQ(dialog.Text(24315), "unknown");
  EXPECT_EQ(EnergyTableText(dialog, 14328), "unknown");
}

TEST_F(ReactionCharacteristicsTest, RegisteredForTheMenuCommand) {
  RegisterReactionCharacteristicsDialog();
  EXPECT_TRUE(IsDialogRegistered(kReactionCharacteristicsTable));
  // Cancels the table from inside. Without this callback RunRegisteredDialog would wait for a
  // user.
  testing_support::WhenModalShows<T_REACTION_CHARACTERISTICS_Dlg>(
      [](T_REACTION_CHARACTERISTICS_Dlg& table) { testing_support::ClickControl(table, kIdCancel); });
  EXPECT_EQ(RunRegisteredDialog(kReactionCharacteristicsTable, nullptr, selected_), kIdCancel);
  // The registry outlasts the test, so the entry is replaced by null for the tests that follow.
  RegisterDialog(kReactionCharacteristicsTable, nullptr);
}

}  // namespace
}  // namespace zefa::ui
