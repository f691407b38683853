// The checked edits of the calculators and of the Beam dialog, typed into as a
// user would: numbers are taken as typed, scientific notation and signs
// included; other texts and numbers outside the field's range are refused on
// leaving the field, with the field named, and nothing is computed from them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "beamline/beam.h"
#include "beamline/dipole_block.h"
#include "beamline/tests/line_fixture.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "foundation/charge_state_setting.h"
#include "foundation/tests/mass_model_fixture.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/decay_calculator_dialog.h"
#include "tools/dialogs/fusion_residue_calculator_dialog.h"
#include "tools/dialogs/kinematics_calculator_dialog.h"
#include "tools/dialogs/tests/kinematics_dialog_fixture.h"
#include "tools/dialogs/physical_calculator_dialog.h"
#include "tools/dialogs/proton_radioactivity_dialog.h"
#include "tools/dialogs/rigidity_analyzer_dialog.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusEnvironment;
using testing::ClickRadio;
using testing::LineTest;
using testing_support::ClickControl;
using testing_support::FindById;

// 12C6+ at 100 MeV/u on a thin carbon target, a 45 degree dipole of 3 m at 3.2 Tm behind it.
class CalculatorNumberEditsTest : public LineTest, protected ChooseNucleusEnvironment {
 public:
  // This member and lutetium_ are public because the open functions in the test reach them through
  // a CalculatorNumberEditsTest reference, and a class made by TEST_F may not use protected
  // members of its base that way.
  Cproj beam_{6, 6, 6, 100, 1, 0};
  Celement lutetium_{71, 80};

 protected:
  // The order matters: the target gets its carbon before the fusion compound is built from it, and
  // the options are copied before MainMechanism is changed, so TearDown puts back the earlier
  // value.
  void SetUp() override {
    LineTest::SetUp();
    gTargetBlock->Material() = Compound(6, 1, kMicron);
    gStripperBlock->Material().SetThickness(0, kMicron);
    auto* dipole = static_cast<BLOCK_D*>(Add(kDipoleBlock));
    dipole->SetRadius(3);
    dipole->SetAngle(-45);
    dipole->SetField(3.2);
    saved_ = *gOptions;
    gOptions->MainMechanism = 7;
    // The globals point straight at members of this fixture, which keeps ownership; TearDown sets
    // them to null before the members are destroyed.
    gProjectile = &beam_;
    gSettingNucleus = &setting_;
    gPhysCalcMaterial = &rangeMaterial_;
    compound_ = std::make_unique<C_fusion_compound>(beam_, gTargetBlock->Material());
    gFusionCompound = compound_.get();
    // The kinematics settings are global, so they start from defaults here and return to them in
    // TearDown; otherwise the angle typed in one test would reach the next.
    KinematicsSettings = KinematicsSettingsRecord{};
    RegisterKinematicsCalculatorDialog();
  }
  // Pending events are delivered first, while the globals still point at live objects; only then
  // are the pointers cleared and the options restored. The line itself goes last.
  void TearDown() override {
    QCoreApplication::processEvents();
    RegisterDialog(kKinematicsCalculatorDialog, nullptr);
    KinematicsSettings = KinematicsSettingsRecord{};
    gFusionCompound = nullptr;
    gPhysCalcMaterial = nullptr;
    gLastCalculatorBrho = 0;
    gSettingNucleus = nullptr;
    gProjectile = nullptr;
    *gOptions = saved_;
    LineTest::TearDown();
  }

  testing::FormulaMasses masses_;
  Creglage setting_{6, 6};
  Compound rangeMaterial_{14, 100, kMicron};
  // Built in SetUp rather than here because it needs the target material; gFusionCompound only
  // borrows the pointer.
  std::unique_ptr<C_fusion_compound> compound_;
  ProgramOptions saved_;
};

// The text pasted over the edit's text, in one change as a paste makes it.
void Paste(Dialog& dialog, int id, const char* text) {
  // insert() replaces the selection and runs the result through the edit's validator, if it has
  // one. A validator that turned the text down would leave the old text in place, which the test's
  // check for dropped characters would catch.
  auto* edit = dialog.Control<QLineEdit>(id);
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  // With an empty text there is nothing to insert, so the selected text is deleted, as a user
  // clearing the field would do.
  if (*text == 0) {
    edit->del();
    return;
  }
  edit->insert(QString::fromUtf8(text));
}

// One checked edit: how its window opens, the refusal's start, a number of its
// range in scientific notation, which of "1e9" and "-5" the range takes, a
// number outside it, and what the window computed from the edit.
struct EditCase {
  const char* window;
  // Takes the fixture so that a window needing a nucleus or the beam can be given one that
  // outlives it.
  std::function<std::unique_ptr<Dialog>(CalculatorNumberEditsTest&)> open;
  int edit;
  const char* refusal;
  const char* inRange;
  double inRangeValue;
  bool takesHuge, takesNegative;
  const char* outOfRange;
  // Casts the dialog back to the type that open made, so the two functions of a case must name the
  // same window class.
  std::function<double(Dialog&)> computed;
};

// One window per case goes through six texts in turn. Before each text the in-range number is
// pasted again, so a refusal is always judged against a known computed value and not against what
// the previous text left.
TEST_F(CalculatorNumberEditsTest, NumbersAreTakenAsTypedAndOtherTextsRefusedWithTheFieldNamed) {
  const EditCase cases[] = {
      {"physical calculator",
       [](auto&) {
         auto dialog = std::make_unique<TPhysCalculDlg>();
         dialog->show();
         // The radio ids run in the order of the inputs, so kInputEnergy picks both the radio
         // button and, in kPhysInputEdits, its edit.
         ClickControl(*dialog, kPhysFirstInputRadio + kInputEnergy);
         return dialog;
       },
       kPhysInputEdits[kInputEnergy], "Energy must be a number above 0 and at most 50000 MeV/u", "2.5e1", 25, false,
       false, "50001", [](Dialog& d) { return static_cast<TPhysCalculDlg&>(d).Calculator().Energy(); }},
      {"kinematics calculator",
       [](auto&) {
         auto dialog = std::make_unique<TMonitorDlg>(nullptr);
         dialog->show();
         ClickRadio(*dialog, 7966);  // the c.m. angle of C is typed
         return dialog;
       },
       kKcCmAngleC, "Angle CM (C) must be a number from 0 to 180 deg", "2.5e1", 25, false, false, "200",
       [](Dialog& d) { return static_cast<TMonitorDlg&>(d).Calculator().settings.cmAngle[0]; }},
      {"Brho analyzer",
       [](auto&) {
         auto dialog = std::make_unique<TBeamAnalyzer>(nullptr);
         dialog->show();
         return dialog;
       },
       kAnalyzerRadiusEdit, "Radius must be a number from 0.001 to 1e+20 m", "2.5e1", 25, true, false, "0",
       [](Dialog& d) { return static_cast<TBeamAnalyzer&>(d).Input().radius; }},
      {"proton decay calculator",
       [](CalculatorNumberEditsTest& test) {
         auto dialog = std::make_unique<TProtonRADlg>(nullptr, test.lutetium_);
         dialog->show();
         return dialog;
       },
       kRadiusEdit, "Radius parameter r0 must be a number above 0 and at most 3 fm", "1.3e0", 1.3, false, false,
       "3.1",
       [](Dialog&) { return gOptions->ProtonDecayRadius; }},
      {"fusion residue calculator",
       [](auto&) {
         auto dialog = std::make_unique<TFusionCalcDlg>(nullptr);
         dialog->show();
         return dialog;
       },
       kFusionFirstFormEdit, "Beam energy must be a number above 0 and at most 50000 MeV/u", "2.5e1", 25, false, false,
       "0",
       [](Dialog& d) { return static_cast<TFusionCalcDlg&>(d).BeamEnergy(); }},
      {"Beam dialog",
       [](CalculatorNumberEditsTest& test) {
         auto dialog = std::make_unique<TBeamDlg>(nullptr, test.beam_, nullptr, nullptr, 0, nullptr, true, kBeamFull);
         dialog->show();
         return dialog;
       },
       kFirstEnergyEdit, "Energy must be a number above 0 and at most 50000 MeV/u", "2.5e1", 25, false, false, "50001",
       [](Dialog& d) { return static_cast<TBeamDlg&>(d).EditedProjectile().GetEnergy(); }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.window);
    const std::unique_ptr<Dialog> dialog = c.open(*this);
    // An empty optional means that the text must be refused. For the energy of the physical
    // calculator, 2.5e1 is taken as 25, while 1e9, -5, abc, the empty text and 50001 are all
    // refused.
    const struct {
      const char* typed;
      std::optional<double> taken;
    } texts[] = {{c.inRange, c.inRangeValue},
                 {"1e9", c.takesHuge ? std::optional<double>(1e9) : std::nullopt},
                 {"-5", c.takesNegative ? std::optional<double>(-5) : std::nullopt},
                 {"abc", std::nullopt},
                 {"", std::nullopt},
                 {c.outOfRange, std::nullopt}};
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string("typed \"") + t.typed + "\"");
      Paste(*dialog, c.edit, c.inRange);
      const double before = c.computed(*dialog);
      // The value is read before the field is left, so this also shows that the window computes
      // while the text changes. If it failed, the later comparison with the value before would
      // prove nothing.
      ASSERT_DOUBLE_EQ(before, c.inRangeValue);
      // Drops earlier messages, so that the count below belongs to this text alone.
      user_.Channel().Clear();
      Paste(*dialog, c.edit, t.typed);
      EXPECT_EQ(dialog->Text(c.edit), t.typed) << "no character dropped";
      // The focus event is sent by hand, so the check on leaving does not depend on the test
      // window being active on the desktop. sendEvent returns after the event is handled, so any
      // message is already there to be read.
      QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
      QCoreApplication::sendEvent(FindById(*dialog, c.edit), &leave);
      if (t.taken) {
        EXPECT_TRUE(Messages().empty());
        EXPECT_DOUBLE_EQ(c.computed(*dialog), *t.taken);
        continue;
      }
      ASSERT_EQ(Messages().size(), 1u);
      // The refusal ends in one of two ways: for abc it closes with "abc" in quotes and "was
      // typed.", for the empty field with "nothing was typed."
      const std::string typed = *t.typed ? "\"" + std::string(t.typed) + "\" was typed." : "nothing was typed.";
      EXPECT_EQ(Messages()[0].text, std::string(c.refusal) + "; " + typed);
      EXPECT_EQ(dialog->Text(c.edit), t.typed) << "the field keeps the text";
      EXPECT_DOUBLE_EQ(c.computed(*dialog), before) << "nothing computed from the refused text";
    }
    // The last text tried was a refused one and still stands in the edit; the focus goes to Cancel
    // so that the edit is not the focused control when the window closes.
    FindById(*dialog, kIdCancel)->setFocus();
    dialog->reject();
  }
}

}  // namespace
}  // namespace zefa::ui
