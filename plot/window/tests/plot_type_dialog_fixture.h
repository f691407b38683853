/*
 * Isolates tests of the plot-type dialogs from the global variables through which those dialogs
 * remember their choices. SetUp copies the globals before it overwrites them, and TearDown writes
 * the copies back, so the tests do not depend on their order. The static helpers stand for the
 * user and find controls by id inside a given dialog, while type_ and range_ are there to receive
 * a dialog's result.
 */
#pragma once
// The remembered plot-type choices as at program start, the setting fragment
// 120Sn; everything put back after each test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <string>
#include <vector>

#include "deexcitation/evaporation_run.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/user_cross_sections.h"
#include "plot/plot_type_choice.h"
#include "platform/ui/dialog.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::testing {

class PlotTypeDialogTest : public ::testing::Test {
 protected:
  static constexpr int kFragmentationList = 0;
  static constexpr int kNoMethodList = -777;

  void SetUp() override {
    // The position in this list is the only link to TearDown, which reads saved_[0] to saved_[11]
    // in the same order. A new global goes at the end here and gets the next index there.
    saved_ = {gLocalLineKind,
              gLocalLineAxis,
              gLocalLineValue,
              gLocalLineValue2,
              gLocalLineMethod,
              gLocalLineParity,
              gTwoDimensionalPlot,
              gLocalLineNeutronOddEven,
              gLocalLineProtonOddEven,
              gTransmissionPlotCharacteristic,
              gConvolutionPlotCharacteristic,
              gUnattendedRun};
    gLocalLineKind = kPlotIsotopes, gLocalLineAxis = 0, gLocalLineValue = kUnsetLowerLimit;
    gLocalLineValue2 = kUnsetUpperLimit, gLocalLineMethod = 0, gLocalLineParity = 0, gTwoDimensionalPlot = 0;
    gLocalLineNeutronOddEven = 0, gLocalLineProtonOddEven = 0;
    gTransmissionPlotCharacteristic = 3, gConvolutionPlotCharacteristic = 0, gUnattendedRun = 0;
    // The options are copied by value because tests change their fields in place; for the store
    // and the setting nucleus the pointer is enough, since tests redirect it.
    savedOptions_ = *gOptions;
    savedStore_ = gUserCrossSections;
    savedSetting_ = gSettingNucleus;
    gSettingNucleus = &setting_;
  }
  void TearDown() override {
    // Events still queued are handled first, while the globals hold the test's values.
    QApplication::processEvents();
    gLocalLineKind = saved_[0], gLocalLineAxis = saved_[1], gLocalLineValue = saved_[2];
    gLocalLineValue2 = saved_[3], gLocalLineMethod = saved_[4], gLocalLineParity = saved_[5];
    gTwoDimensionalPlot = saved_[6], gLocalLineNeutronOddEven = saved_[7], gLocalLineProtonOddEven = saved_[8];
    gTransmissionPlotCharacteristic = saved_[9], gConvolutionPlotCharacteristic = saved_[10];
    gUnattendedRun = static_cast<uint8_t>(saved_[11]);
    *gOptions = savedOptions_;
    // This pointer and the next may refer to members of this fixture, so they must be put back
    // before the fixture is destroyed.
    gUserCrossSections = savedStore_;
    gSettingNucleus = savedSetting_;
  }
  // Fragmentation user cross sections in use: the list gets "User CS file".
  void UseUserCrossSections() {
    // Z = 50 and N = 70, the same nucleus as setting_, with the value 1.0.
    store_.SetCrossSection(Celement(50, 70), 1.0, 0, kProjectileFragmentation);
    gUserCrossSections = &store_;
    gOptions->CrossSectionFitFile = 1;
    gOptions->MainMechanism = kProjectileFragmentation;
  }
  static void Press(QWidget& root, int id) {
    // An id that is not found is skipped silently, and click() does nothing on a disabled button,
    // so a test has to check the effect of the press.
    if (auto* button = testing_support::FindControl<QAbstractButton>(root, id)) button->click();
  }
  static std::vector<std::string> Methods(QWidget& dialog) {
    std::vector<std::string> out;
    auto* list = testing_support::FindControl<QComboBox>(dialog, kMethodListId);
    for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
    return out;
  }
  // Qt emits activated for a choice by the user but not for setCurrentIndex, so the signal is sent
  // by hand to reach handlers connected to it.
  static void Choose(QWidget& dialog, int index) {
    auto* list = testing_support::FindControl<QComboBox>(dialog, kMethodListId);
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  static bool Enabled(QWidget& dialog, int id) { return FindById(dialog, id)->isEnabled(); }
  // The qualified name is needed: inside the class, plain FindById would find this function again
  // and recurse.
  static QWidget* FindById(QWidget& dialog, int id) { return testing_support::FindById(dialog, id); }

  PlotTypeChoice type_;
  PlotRangeChoice range_;
  testing_support::ScriptedUser user_;
  CSfile store_;

 private:
  static constexpr int kMethodListId = 7162;
  std::vector<int> saved_;
  ProgramOptions savedOptions_;
  CSfile* savedStore_ = nullptr;
  Creglage setting_{50, 70};
  Creglage* savedSetting_ = nullptr;
};

}  // namespace zefa::testing
