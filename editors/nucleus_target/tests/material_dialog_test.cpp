/*
 * Types into and clicks through the material dialog and its helpers for tilt angle, gas density,
 * elements, compounds and defects, then reads both the cells and the material behind them. The
 * dialogs work on the caller's Compound by reference and change it while the user types, so the
 * Cancel tests compare with values known beforehand. Results also come back through the globals
 * gMaterialDialogAccepted and gPeriodicTableChoice and through the pointers given to the gas
 * dialog. Messages are read from the scripted user, and mainWindow_ shows whether a command was
 * sent.
 */
#include "editors/nucleus_target/material_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "editors/nucleus_target/defect_dialog.h"
#include "editors/nucleus_target/element_pickers.h"
#include "editors/nucleus_target/gas_density_dialog.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "foundation/element_tables.h"
#include "testing/gui_harness.h"
#include "testing/test_paths.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing::Number;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class MaterialDialogTest : public ChooseNucleusTest {
 protected:
  MaterialDialogTest() {
    beryllium_.SetDensity(1.848);
    beryllium_.SetThickness(100, kMicron);
  }
  Compound beryllium_{4, 100, kMicron};
};

TEST_F(MaterialDialogTest, ThicknessFormsFollowTheTypedOne) {
  TThicknessDlg dialog(nullptr, beryllium_, "Material", kMaterialFull);
  dialog.show();
  // The four cells show one thickness in different forms: 0 in microns, 1 as mass per area, 2 and
  // 3 the same two along the tilted path. 100 microns are 0.01 cm, times 1.848 g/cm3 = 18.48
  // mg/cm2. The cell of the chosen form alone takes typing; the others follow it.
  EXPECT_NEAR(Number(dialog, kFirstThicknessEdit + 1), 18.48, 1e-9);
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kFirstThicknessEdit + 1)->isReadOnly());
  EXPECT_FALSE(FindControl<QLineEdit>(dialog, kFirstThicknessEdit)->isReadOnly());
  EXPECT_EQ(dialog.Text(kAtomsText), "1.23e+21");

  TypeInto(dialog, kAngleEdit, "30");
  // The tilt lengthens the path by 1 / cos 30 = 1.1547: 18.48 becomes 21.339 and 100 becomes
  // 115.47, while the thickness across the layer stays 100.
  EXPECT_NEAR(Number(dialog, kFirstThicknessEdit + 3), 21.339, 1e-3);
  EXPECT_NEAR(Number(dialog, kFirstThicknessEdit + 2), 115.47, 1e-2);
  EXPECT_NEAR(Number(dialog, kFirstThicknessEdit), 100, 1e-9);

  ClickControl(dialog, kLargeUnitsRadio);
  // Large units turn 100 microns into 0.1 mm and 18.48 mg/cm2 into 0.01848 g/cm2; the layer itself
  // is unchanged.
  EXPECT_NEAR(Number(dialog, kFirstThicknessEdit), 0.1, 1e-12);
  EXPECT_NEAR(Number(dialog, kFirstThicknessEdit + 1), 0.01848, 1e-12);
  EXPECT_EQ(dialog.Text(kFirstUnitText + 1), "g/cm2");

  ClickControl(dialog, kFirstFormRadio + 1);
  EXPECT_FALSE(FindControl<QLineEdit>(dialog, kFirstThicknessEdit + 1)->isReadOnly());
  // Twice the mass per area at the same density gives twice the thickness, 0.2 mm. Typing in this
  // form also makes g/cm2 the material's own unit.
  TypeInto(dialog, kFirstThicknessEdit + 1, "0.03696");
  EXPECT_NEAR(Number(dialog, kFirstThicknessEdit), 0.2, 1e-9);
  EXPECT_EQ(beryllium_.GetUnit(), kGPerCm2);
}

TEST_F(MaterialDialogTest, GasStateAndStoichiometryCheck) {
  // The first component is hydrogen from the constructor; the second must be switched on before it
  // gets Z = 8. Two atoms of the first make H2O.
  Compound water(1, 10, kMicron);
  water.SetComponentUsed(1, true, false);
  water.SetComponentZ(1, 8, true);
  water.SetComponentAtoms(0, 2, true);
  TThicknessDlg dialog(nullptr, water, "Material", kMaterialFull);
  dialog.show();
  ClickControl(dialog, kGasRadio);
  EXPECT_TRUE(water.IsGas());
  EXPECT_TRUE(testing_support::FindById(dialog, kDensityButton)->isVisible());
  // Switching to gas replaces the density by that of an ideal gas, M P / (R T), at 760 torr and
  // 293.15 K; the factor 0.001 turns g per litre into g/cm3. Water gives about 0.00075.
  EXPECT_NEAR(Number(dialog, kDensityEdit), water.MolarMass() / 62.36 / 293.15 * 760 * 0.001, 1e-8);

  // A component in use with no atoms is let through while typing and refused on OK, which leaves
  // the dialog open for correction.
  TypeInto(dialog, kFirstAtomsEdit + 1, "0");
  ClickControl(dialog, kIdOk);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Check Stoich. in Compound!");
  EXPECT_EQ(Messages()[0].caption, "Error");
  EXPECT_TRUE(dialog.isVisible());
  TypeInto(dialog, kFirstAtomsEdit + 1, "1");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(gMaterialDialogAccepted);
}

TEST_F(MaterialDialogTest, CancelRestoresTheWholeMaterialAndPostsNothing) {
  // The copy is taken before the dialog opens, because the edits below go straight into
  // beryllium_.
  const Compound before(beryllium_);
  TThicknessDlg dialog(nullptr, beryllium_, "Material", kMaterialFull);
  dialog.show();
  TypeInto(dialog, kFirstZEdit, "6");
  ClickControl(dialog, kGasRadio);
  TypeInto(dialog, kAngleEdit, "20");
  ClickControl(dialog, kLargeUnitsRadio);
  ClickControl(dialog, kFirstFormRadio + 1);
  TypeInto(dialog, kFirstThicknessEdit + 1, "5");
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(gMaterialDialogAccepted);
  EXPECT_TRUE(beryllium_.IsSame(before));
  // The properties are checked one by one as well, so a failure names the one that was not
  // restored.
  EXPECT_EQ(beryllium_.GetComponentZ(0), 4);
  EXPECT_TRUE(beryllium_.IsSolid());
  EXPECT_DOUBLE_EQ(beryllium_.GetDensity(), 1.848);
  EXPECT_EQ(beryllium_.GetUnit(), kMicron);
  EXPECT_DOUBLE_EQ(beryllium_.GetThickness(kMicron), 100);
  EXPECT_DOUBLE_EQ(beryllium_.GetAngle(), 0);
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(MaterialDialogTest, UnknownSymbolsAndThicknessesNotAboveZeroAreRefused) {
  struct Case {
    int edit;
    const char* typed;
    const char* message;
  };
  // The material is in mg/cm2, so the editable thickness cell is number 1. Zero passes the range
  // check that stops -50 and is then refused by a rule of its own, with another message.
  for (const Case& c : {Case{kFirstSymbolEdit, "Qq", "Unknown element \"Qq\""},
                        Case{kFirstSymbolEdit, "x", "Unknown element \"x\""},
                        Case{kFirstThicknessEdit + 1, "-50", "Thickness must be a number from 0 to 1e+20; \"-50\" was typed."},
                        Case{kFirstThicknessEdit + 1, "0", "Thickness must be above 0 mg/cm2"}}) {
    Compound material(4, 100, kMgPerCm2);
    const Compound before(material);
    TThicknessDlg dialog(nullptr, material, "Material", kMaterialFull);
    dialog.show();
    TypeInto(dialog, c.edit, c.typed);
    if (c.edit == kFirstSymbolEdit) {
      // A wrong symbol is reported in the name cell at once and leaves Z at 4, so the material
      // stays beryllium; OK then repeats the same text as a message.
      EXPECT_EQ(dialog.Text(kMaterialName), c.message);
      EXPECT_EQ(material.GetComponentZ(0), 4) << c.typed;
      EXPECT_EQ(dialog.Text(kFirstZEdit), "4") << c.typed;
    }
    ClickControl(dialog, kIdOk);
    ASSERT_FALSE(Messages().empty());
    // Messages pile up over the cases, so the last one is the one that belongs to this OK.
    EXPECT_EQ(Messages().back().text, c.message);
    EXPECT_TRUE(dialog.isVisible()) << c.typed;
    EXPECT_FALSE(gMaterialDialogAccepted);
    ClickControl(dialog, kIdCancel);
    EXPECT_TRUE(material.IsSame(before)) << c.typed;
  }
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(MaterialDialogTest, WithoutThicknessTheCellsShowButCannotChange) {
  TThicknessDlg dialog(nullptr, beryllium_, "Material", kMaterialWithoutThickness);
  dialog.show();
  EXPECT_NEAR(Number(dialog, kFirstThicknessEdit + 1), 18.48, 1e-9);
  EXPECT_FALSE(testing_support::FindById(dialog, kFirstThicknessEdit)->isEnabled());
  EXPECT_FALSE(testing_support::FindById(dialog, kAngleEdit)->isEnabled());
}

TEST_F(MaterialDialogTest, AngleCalculator) {
  beryllium_.SetAngle(30);
  TThickAngleDlg dialog(nullptr, beryllium_);
  dialog.show();
  // The angle shown is worked out from thicknesses, so it is compared with a tolerance of 0.01 and
  // not as text.
  EXPECT_NEAR(Number(dialog, 3622), 30, 0.01);
  TypeInto(dialog, 3621, "120");
  // No angle fits the typed pair, so the result cell says so and OK does not close the dialog.
  EXPECT_EQ(dialog.Text(3622), "error");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  TypeInto(dialog, 3621, "115.47");
  ClickControl(dialog, 8216);
  // Equal values in both cells mean no tilt, so the angle is 0, and OK writes it over the 30
  // degrees set before.
  TypeInto(dialog, 3620, "115.47");
  EXPECT_EQ(dialog.Text(3622), "0");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_DOUBLE_EQ(beryllium_.GetAngle(), 0);
}

TEST_F(MaterialDialogTest, GasDensityOfAMixture) {
  Compound nitrogen(7, 10, kMicron);
  nitrogen.SetGas();
  double kelvin = 293.15;
  double torr = -777;
  double density = 0;
  double density760 = 0;
  TGasDenDlg dialog(nullptr, nitrogen, &kelvin, &torr, &density, &density760);
  // The constructor itself replaces the impossible pressure through the caller's pointer, before
  // the dialog is shown.
  EXPECT_EQ(torr, 760);
  dialog.show();
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kPressureEdit)->isReadOnly());
  ClickControl(dialog, kMixtureRadio);
  TypeInto(dialog, kMolarMassEdit, "28.97");
  // 28.97 x 760 / (62.36 x 293.15) = 1.204 g per litre, shown rounded as 1.2; OK hands back the
  // unrounded value in g/cm3, 0.0012044.
  EXPECT_EQ(dialog.Text(kDensityText), "1.2");
  EXPECT_EQ(dialog.Text(kDensity760Text), "1.2");
  TypeInto(dialog, kMolarMassEdit, "0.5");
  // A molar mass of 0.5 is out of range: the density cell goes blank and OK is disabled, so no
  // density can be returned from it.
  EXPECT_EQ(dialog.Text(kDensityText), " ");
  EXPECT_FALSE(testing_support::FindById(dialog, kIdOk)->isEnabled());
  TypeInto(dialog, kMolarMassEdit, "28.97");
  TypeInto(dialog, kTemperatureEdit, "0");
  EXPECT_NE(dialog.Text(kDensityText), " ");  // computed at 0.1 K
  TypeInto(dialog, kTemperatureEdit, "293.15");
  ClickControl(dialog, kIdOk);
  EXPECT_NEAR(density, 0.0012044, 1e-7);
  // The pressure is 760 torr already, so the density at the set pressure and the one at 760 torr
  // are the same number.
  EXPECT_DOUBLE_EQ(density760, density);
  EXPECT_TRUE(nitrogen.IsGasMixture());
  EXPECT_DOUBLE_EQ(nitrogen.GetMixtureMolarMass(), 28.97);
}

TEST_F(MaterialDialogTest, PeriodicTableReturnsTheElement) {
  TPTDlg table(nullptr);
  table.show();
  ClickControl(table, kFirstElementButton + 26);
  EXPECT_EQ(gPeriodicTableChoice, 26);
  EXPECT_EQ(table.result(), kIdOk);
  TPTDlg again(nullptr);
  again.show();
  // A right click beside the buttons closes the table with choice 0. The global still held 26 from
  // the first table, so the 0 shows that this click wrote it.
  QTest::mouseClick(&again, Qt::RightButton, {}, QPoint(2, 2));
  EXPECT_EQ(gPeriodicTableChoice, 0);
  EXPECT_FALSE(again.isVisible());
}

TEST_F(MaterialDialogTest, EveryElementOfTheTableHasAButtonWithItsSymbolThatPicksIt) {
  for (int Z = 1; Z <= kLastTableElement; ++Z) {
    // Picking an element closes the table, so each Z needs a new one.
    TPTDlg table(nullptr);
    table.show();
    auto* button = FindControl<QAbstractButton>(table, kFirstElementButton + Z);
    ASSERT_NE(button, nullptr) << "Z = " << Z;
    const std::array<char, 2> symbol = ElementSymbol(Z);
    // The symbol is two characters without a terminating zero, so its length is passed along;
    // trimming both sides keeps the padding of one-letter symbols out of the comparison.
    EXPECT_EQ(button->text().trimmed().toStdString(), QString::fromLatin1(symbol.data(), 2).trimmed().toStdString());
    ClickControl(table, kFirstElementButton + Z);
    EXPECT_EQ(gPeriodicTableChoice, Z);
  }
}

TEST_F(MaterialDialogTest, PeriodSixStandsUnderTheSameGroupsOfPeriodFive) {
  TPTDlg table(nullptr);
  table.show();
  auto x = [&table](int Z) { return FindControl<QAbstractButton>(table, kFirstElementButton + Z)->x(); };
  // Each pair differs by 32, the length of period six with its lanthanides, so the two elements
  // share a group and their buttons must share a column.
  constexpr std::pair<int, int> kUnder[] = {{72, 40}, {79, 47}, {84, 52}, {85, 53}, {86, 54}};  // Hf, Au, Po, At, Rn
  for (const auto& [Z, above] : kUnder)
    EXPECT_EQ(x(Z), x(above)) << "Z = " << Z;
}

// Holds a dictionary file on disk for as long as the object lives. The stream is a temporary,
// closed at the end of its statement, so the text is complete before a dialog reads it. The path
// is fixed, so two of these alive together would write to the same file.
class DictionaryFile {
 public:
  explicit DictionaryFile(const char* text) {
    std::ofstream(path_) << text;
  }
  ~DictionaryFile() { std::filesystem::remove(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_ = (testing::RunFolder() / "zefa_compound_test.dat").string();
};

TEST_F(MaterialDialogTest, CompoundDictionaryInputAndEmptyCategories) {
  // A star opens a category, and the lines below it give name, formula and density. Input buttons
  // count categories from 0, so button 1 belongs to the empty Plastics and button 3 to Gases.
  DictionaryFile file("*Nuclear\nWater,H2O,1.0\n*Plastics\n*Liquids\n*Gases\nAir,N2 O1,0.0012");
  Compound material(4, 100, kMicron);
  TCompoundDlg dialog(nullptr, material, file.Path());
  dialog.show();
  EXPECT_FALSE(testing_support::FindById(dialog, kFirstInputButton + 1)->isEnabled());
  EXPECT_TRUE(testing_support::FindById(dialog, kFirstInputButton + 3)->isEnabled());
  ClickControl(dialog, kFirstInputButton + 3);
  EXPECT_EQ(dialog.result(), kIdOk);
  // The gas state comes from the category, since the line for air gives just its formula and
  // density.
  EXPECT_TRUE(material.IsGas());
  EXPECT_EQ(material.GetComponentZ(0), 7);
  EXPECT_EQ(material.GetComponentAtoms(0), 2);
  EXPECT_EQ(material.GetComponentZ(1), 8);
  EXPECT_DOUBLE_EQ(material.GetDensity(), 0.0012);
  testing_support::SaveRenderings(dialog, "compound_dictionary");

  TCompoundDlg missing(nullptr, material, "/nonexistent/compound.dat");
  missing.show();
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().caption, "Can't open file!");
}

TEST_F(MaterialDialogTest, DefectCellsShowWhatTheLayerStored) {
  beryllium_.SetDefect(2, 0);
  TDefectDlg dialog(nullptr, beryllium_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kDefectPercentEdit), "2");
  // 2 % of the 100 micron layer is 2 microns, so both cells show the same number.
  EXPECT_EQ(dialog.Text(kDefectMicronEdit), "2");
  // Above 100 % the cell takes nothing (the layer would read it as 1 %): the layer keeps the 15 typed before.
  TypeInto(dialog, kDefectPercentEdit, "150");
  EXPECT_DOUBLE_EQ(beryllium_.GetDefect(), 15);
  EXPECT_EQ(dialog.Text(kDefectMicronEdit), "-");
  // Leaving the cell puts back the value the layer holds, so the refused 150 does not stay on
  // screen. The signal is emitted by hand because the focus does not move here.
  emit FindControl<QLineEdit>(dialog, kDefectPercentEdit)->editingFinished();
  EXPECT_EQ(dialog.Text(kDefectPercentEdit), "15");
  FindControl<QLineEdit>(dialog, kDefectPercentEdit)->clear();  // no number: the layer keeps its defect
  EXPECT_DOUBLE_EQ(beryllium_.GetDefect(), 15);
  EXPECT_EQ(dialog.Text(kDefectMicronEdit), "-");
  TypeInto(dialog, kDefectPercentEdit, "0");
  EXPECT_DOUBLE_EQ(beryllium_.GetDefect(), 0);

  ClickControl(dialog, kDefectMicronRadio);
  EXPECT_TRUE(beryllium_.IsDefectInMicrons());
  TypeInto(dialog, kDefectMicronEdit, "500");  // thicker than the layer
  // 500 microns cannot fit into 100. What comes out is 0.1 micron, which is 0.1 % of the layer,
  // and the micron cell follows once editing finishes.
  EXPECT_EQ(dialog.Text(kDefectPercentEdit), "0.1");
  emit FindControl<QLineEdit>(dialog, kDefectMicronEdit)->editingFinished();
  EXPECT_EQ(dialog.Text(kDefectMicronEdit), "0.1");
  testing_support::SaveRenderings(dialog, "thickness_defect");
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(beryllium_.IsDefectInMicrons());
  EXPECT_DOUBLE_EQ(beryllium_.GetDefect(), 2);
}

TEST_F(MaterialDialogTest, DialogsRender) {
  // Carbon, hydrogen and oxygen fill three component rows, so the picture shows more than the
  // first one in use.
  Compound mylar(6, 10, kMicron);
  mylar.SetComponentUsed(1, true, false);
  mylar.SetComponentZ(1, 1, true);
  mylar.SetComponentUsed(2, true, false);
  mylar.SetComponentZ(2, 8, true);
  TThicknessDlg material(nullptr, mylar, "Material", kMaterialFull);
  material.show();
  testing_support::SaveRenderings(material, "material");
  TThickAngleDlg angle(nullptr, mylar);
  angle.show();
  testing_support::SaveRenderings(angle, "tilt_angle");
  double kelvin = 293.15, torr = 760, density = 0, density760 = 0;
  TGasDenDlg gas(nullptr, mylar, &kelvin, &torr, &density, &density760);
  gas.show();
  ClickControl(gas, kMixtureRadio);
  testing_support::SaveRenderings(gas, "gas_density");
  TPTDlg table(nullptr);
  table.show();
  testing_support::SaveRenderings(table, "periodic_table");
}

}  // namespace
}  // namespace zefa::ui
