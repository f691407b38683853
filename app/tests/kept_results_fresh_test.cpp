// The calculated results stay those of the settings in force: after a real
// change made through the program's own windows and accepted the way a user
// accepts it, then the previous area calculated again (which skips the nuclei
// it keeps), every entry on the chart is the one a fresh calculation of the
// same nuclei gives. The area is the 3 x 3 nuclei around the setting
// fragment 42S of the default experiment.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/configuration_commands.h"
#include "app/experiment_commands.h"
#include "app/frame.h"
#include "app/preferences_dialog.h"
#include "app/tests/fresh_results.h"
#include "app/tests/program_fixture.h"
#include "app/tests/window_walk.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/block_kind.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "documents/options_file.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/delay_dialogs.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/fission/cross_section_file_dialog.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "editors/mechanisms/fragmentation_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "engine/result_registry.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "matter/charge_state_settings.h"
#include "platform/ui/command_ids.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/worker_count.h"
#include "testing/gui_harness.h"
#include "testing/test_paths.h"
#include "tools/dialogs/nuclide_database_dialog.h"
#include "tools/nucleardata/mass_formula_view.h"
#include "tools/nucleardata/nuclide_record.h"
#include "views/block_panel.h"

namespace zefa {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::FreshResults;
using testing_support::RegisteredResults;
using testing_support::ResultsByEntry;
using testing_support::StaleEntries;
using testing_support::TypeInto;
using testing_support::WhenNextModalShows;
using testing_support::WindowWalk;

// The area: 3 x 3 nuclei around 42S.
constexpr int kSettingZ = 16;
constexpr int kSettingN = 26;

// The number in the edit with this id times factor, typed in.
void ScaleNumber(QWidget& window, int id, double factor) {
  auto* edit = FindControl<QLineEdit>(window, id);
  ASSERT_NE(edit, nullptr) << id;
  bool number = false;
  const double value = edit->text().trimmed().toDouble(&number);
  ASSERT_TRUE(number) << id << " holds " << edit->text().toStdString();
  TypeInto(window, id, QString::number(value * factor, 'g', 8));
}

// The id of the first of count edits from first that takes typing (the one of
// the unit in force).
int WritableEdit(QWidget& window, int first, int count) {
  for (int id = first; id < first + count; ++id)
    if (auto* edit = FindControl<QLineEdit>(window, id); edit != nullptr && !edit->isReadOnly()) return id;
  return first;
}

// The entry of a combo box chosen as the user chooses it.
void Choose(QWidget& window, int id, int index) {
  auto* combo = FindControl<QComboBox>(window, id);
  ASSERT_NE(combo, nullptr) << id;
  ASSERT_LT(index, combo->count()) << id;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}
// The next entry after the chosen one.
void ChooseNext(QWidget& window, int id) {
  auto* combo = FindControl<QComboBox>(window, id);
  ASSERT_NE(combo, nullptr) << id;
  Choose(window, id, (combo->currentIndex() + 1) % combo->count());
}

// An efficiency file of the rate group: the same efficiency at every rate.
std::string EfficiencyPath() { return (testing::RunFolder() / "efficiency.eff").string(); }
void WriteEfficiency(double efficiency) {
  std::ofstream(EfficiencyPath()) << "3 1 0\n-3 " << efficiency << "\n4 " << efficiency << "\n12 " << efficiency
                                  << "\n";
}

class KeptResultsAreFresh;

struct Change;
void PrintTo(const Change& change, std::ostream* out);

struct Change {
  const char* name;
  // Before the area is calculated: what the change needs in place.
  std::function<void(KeptResultsAreFresh&)> prepare;
  // The change through the windows.
  std::function<void(KeptResultsAreFresh&)> make;
  // The change enters the rates; false for one undone before it is accepted.
  bool entersRates = true;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class KeptResultsAreFresh : public ProgramTest, public ::testing::WithParamInterface<Change> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    QApplication::processEvents();
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    gPreviousAreaUpper.Set(kSettingZ + 1, kSettingN + 1, 0);
    gPreviousAreaLower.Set(kSettingZ - 1, kSettingN - 1, 0);
    SelectSettingFragment();
    // Abrasion-ablation runs down to Z 14, below the area.
    for (int run = 0; run < 8; ++run) Channel().QueueRangeAnswer({kIdOk, kSettingZ - 2, kProjectileFragmentation});
  }

 public:
  using ProgramTest::Channel;
  using ProgramTest::Dialogs;
  void Command(int id) { App().Frame()->EvCommand(id); }
  void CalculateArea() {
    Command(kCmTransmissionPreviousArea);
    SelectSettingFragment();
  }
  static void SelectSettingFragment() { gSelectedNucleus->SetZNQ(kSettingZ, kSettingN, -1); }

  // A window opened by open (a command, a button) and acted on by act.
  void Walk(const std::function<void()>& open, const std::function<void(QWidget&)>& act) {
    walk_.TakeShownWindows();
    EXPECT_TRUE(walk_.Walk(open, act)) << "no window";
  }
  void WalkCommand(int id, const std::function<void(QWidget&)>& act) {
    Walk([this, id] { Command(id); }, act);
  }
  // The production-mechanism dialog with the settings of mechanism 0
  // (abrasion-ablation or fragmentation) acted on by inner, both closed by OK.
  void FragmentationSettings(const std::function<void(ui::Dialog&)>& inner) {
    WalkCommand(kCmProductionMechanism, [&](QWidget& window) {
      WhenNextModalShows([&](ui::Dialog& settings) {
        inner(settings);
        ClickControl(settings, kIdOk);
      });
      ClickControl(window, ui::kSettingsButtonFirst);
      ClickControl(window, kIdOk);
    });
  }
  // A user cross section of 42S typed into the User Cross Sections window (mb).
  void TypeUserCrossSection(const QString& millibarn) {
    SelectSettingFragment();
    WalkCommand(ui::kCmUserCrossSections, [&](QWidget& window) {
      TypeInto(window, ui::kCsValueCell, millibarn);
      ClickControl(window, ui::kCsValueInput);
      ClickControl(window, kIdCancel);  // Quit
    });
  }
  // The file user.cs of the run's folder chosen and loaded in the User
  // Cross Sections from File window, which is closed by OK.
  void LoadUserCrossSectionFile() {
    Dialogs().QueueFileName(RunFile("user.cs"));
    WalkCommand(ui::kCmUserCrossSectionFile, [](QWidget& w) {
      ClickControl(w, ui::kCsFileBrowse);
      ClickControl(w, ui::kCsFileLoad);
      ClickControl(w, kIdOk);
    });
  }
  // Runs a command whose modal dialogs are all accepted.
  void Accepting(int id) {
    const testing_support::ModalActs acts([](QDialog& dialog) { dialog.accept(); });
    Command(id);
  }
  // The slits of the first block that uses them in the plane (0 X, 1 Y)
  // narrowed in the fast-editing window, which is quit.
  void NarrowSlits(int plane) {
    WalkCommand(kCmFastOpticsTable, [plane](QWidget& w) {
      auto* list = FindControl<QTreeWidget>(w, ui::kFastBlockList);
      auto* slit = FindControl<QLineEdit>(w, ui::kFastSlitFirst + 2 * plane);
      auto* used = FindControl<QAbstractButton>(w, ui::kFastUseSlitsX + plane);
      ASSERT_TRUE(list != nullptr && slit != nullptr && used != nullptr);
      for (int row = 0; row < list->topLevelItemCount(); ++row) {
        list->setCurrentItem(list->topLevelItem(row));
        if (!slit->isReadOnly() && slit->isEnabled() && used->isChecked()) break;
      }
      ASSERT_TRUE(!slit->isReadOnly() && used->isChecked());
      ScaleNumber(w, ui::kFastSlitFirst + 2 * plane, 0.2);
      ScaleNumber(w, ui::kFastSlitFirst + 2 * plane + 1, 0.2);
      ClickControl(w, kIdOk);  // Quit
    });
  }
  // The setup panel of the first block of this kind.
  TShowBlock* PanelOf(int kind) {
    for (TShowBlock* panel : Window().findChildren<TShowBlock*>())
      if (panel->Block() && panel->Block()->GetKind() == kind) return panel;
    return nullptr;
  }
  // A delay block after the stripper whose drift time is seconds for every
  // mass.
  void InsertDelay(double seconds) {
    auto* delay = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, "Delay", gStripperBlock));
    delay->SetAvailable(kSurvivalTable, true);
    for (int region = 0; region < kEfficiencyRegionCount; ++region)
      delay->Region(kSurvivalTable, region).value = seconds;
    gCalcBlock->Rebuild();
    Window().ResetAndRefreshAll();
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  }
  // The calculation threshold of the Preferences raised above half the
  // registered rates.
  void RaiseThreshold() {
    double largest = 0;
    for (int i = 0; i <= gLastResultIndex; ++i) largest = std::max(largest, gResults[i]->GetResult(0));
    WalkCommand(ui::kCmPreferences, [largest](QWidget& w) {
      TypeInto(w, 648, QString::number(largest / 2, 'e', 3));  // the calculation threshold
      ClickControl(w, kIdOk);
    });
  }
  // A file of the run's folder.
  static std::string RunFile(const char* name) { return (testing::RunFolder() / name).string(); }

 private:
  WindowWalk walk_;
  ScopedValue<int> oneWorker_{gWorkerLimit, 1};
};

const Change kChanges[] = {
    // The beam, the target and the stripper.
    {"BeamEnergy",
     {},
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(ui::kCmBeam, [](QWidget& w) {
         ScaleNumber(w, WritableEdit(w, ui::kFirstEnergyEdit, 5), 0.95);
         ClickControl(w, kIdOk);
       });
     }},
    {"BeamIntensity",
     {},
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(ui::kCmBeam, [](QWidget& w) {
         ScaleNumber(w, WritableEdit(w, ui::kFirstIntensityEdit, 4), 2);
         ClickControl(w, kIdOk);
       });
     }},
    {"BeamOffsetX",
     {},
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(ui::kCmBeam, [](QWidget& w) {
         TypeInto(w, ui::kFirstOffsetEdit, "3");
         ClickControl(w, kIdOk);
       });
     }},
    {"TargetThickness",
     {},
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(ui::kCmTarget, [](QWidget& w) {
         ScaleNumber(w, WritableEdit(w, ui::kFirstThicknessEdit, 4), 0.5);
         ClickControl(w, kIdOk);
       });
     }},
    {"StripperThickness",
     {},
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(ui::kCmStripper, [](QWidget& w) {
         TypeInto(w, WritableEdit(w, ui::kFirstThicknessEdit, 4), "50");
         ClickControl(w, kIdOk);
       });
     }},
    // Blocks, slits and optics.
    {"DipoleFieldInItsBlockDialog",
     {},
     [](KeptResultsAreFresh& t) {
       TShowBlock* panel = t.PanelOf(kDipoleBlock);
       ASSERT_NE(panel, nullptr);
       t.Walk([panel] { panel->OpenBlockDialog(); },
              [](QWidget& w) {
                ScaleNumber(w, ui::kTunedValueFirst, 1.01);
                ClickControl(w, kIdOk);
              });
     }},
    {"SlitXNarrowedInTheFastEditingWindow", {}, [](KeptResultsAreFresh& t) { t.NarrowSlits(0); }},
    {"SlitYNarrowedInTheFastEditingWindow", {}, [](KeptResultsAreFresh& t) { t.NarrowSlits(1); }},
    {"DelayTimeInItsBlockDialog", [](KeptResultsAreFresh& t) { t.InsertDelay(1e-3); },
     [](KeptResultsAreFresh& t) {
       TShowBlock* panel = t.PanelOf(kDelayBlock);
       ASSERT_NE(panel, nullptr);
       t.Walk([panel] { panel->OpenBlockDialog(); },
              [](QWidget& w) {
                ScaleNumber(w, ui::kDelayUse + ui::kDelayValueOffset, 1000);
                ClickControl(w, kIdOk);
              });
     }},
    // Mechanisms and model settings.
    {"EnergyLossModel",
     {},
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(kCmProductionMechanism, [](QWidget& w) {
         ChooseNext(w, ui::kEnergyLossCombo);
         ClickControl(w, kIdOk);
       });
     }},
    {"IonizationEnergyBox",
     {},
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(kCmProductionMechanism, [](QWidget& w) {
         ClickControl(w, ui::kIonizationEnergy);
         ClickControl(w, kIdOk);
       });
     }},
    {"FusionResidueSettingsAcceptedMechanismCancelled",
     {},
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(kCmProductionMechanism, [](QWidget& w) {
         ClickControl(w, ui::kMechanismRadioFirst + 1);
         WhenNextModalShows([](ui::Dialog& settings) { ClickControl(settings, kIdOk); });
         ClickControl(w, ui::kSettingsButtonFirst + 1);
         ClickControl(w, kIdCancel);
       });
     },
     false},
    {"CrossSectionModelAbrasionAblation",
     {},
     [](KeptResultsAreFresh& t) {
       t.FragmentationSettings([](ui::Dialog& d) { Choose(d, ui::kCrossSectionCombo, 0); });
     }},
    // Physics Models > Excitation energy of prefragment, abrasion-ablation
    // cross sections.
    {"ExcitationMethodFromPhysicsModels", [](KeptResultsAreFresh&) { gOptions->CrossSectionMethod = 0; },
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(kCmPrefragmentExcitation, [](QWidget& w) {
         auto* c = FindControl<QAbstractButton>(w, ui::kMethodFirst + 2);
         ASSERT_NE(c, nullptr);
         ClickControl(w, c->isChecked() ? ui::kMethodFirst : ui::kMethodFirst + 2);
         ClickControl(w, kIdOk);
       });
     }},
    {"AbrasionFactorFromPhysicsModels", [](KeptResultsAreFresh&) { gOptions->CrossSectionMethod = 0; },
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(kCmPrefragmentExcitation, [](QWidget& w) {
         TypeInto(w, ui::kAbrasionFactor, "2");
         ClickControl(w, kIdOk);
       });
     }},
    {"AbrasionFactorFromTheMechanismSettings", [](KeptResultsAreFresh&) { gOptions->CrossSectionMethod = 0; },
     [](KeptResultsAreFresh& t) {
       t.FragmentationSettings([](ui::Dialog& d) {
         WhenNextModalShows([](ui::Dialog& excitation) {
           TypeInto(excitation, ui::kAbrasionFactor, "2");
           ClickControl(excitation, kIdOk);
         });
         ClickControl(d, ui::kExcitationOptions);
       });
     }},
    // User cross sections, kept in their own file.
    {"UserCrossSectionTyped", {}, [](KeptResultsAreFresh& t) { t.TypeUserCrossSection("1"); }},
    {"UserCrossSectionRetyped", [](KeptResultsAreFresh& t) { t.TypeUserCrossSection("1"); },
     [](KeptResultsAreFresh& t) { t.TypeUserCrossSection("0.1"); }},
    {"UserCrossSectionsRemovedFromMemory", [](KeptResultsAreFresh& t) { t.TypeUserCrossSection("1"); },
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(ui::kCmUserCrossSectionFile, [](QWidget& w) {
         ClickControl(w, ui::kCsFileRemoveAll);
         ClickControl(w, kIdOk);
       });
     }},
    {"UserCrossSectionFileOfTheSameNameLoadedAgain",
     [](KeptResultsAreFresh& t) {
       t.TypeUserCrossSection("20");
       t.Dialogs().QueueFileName(KeptResultsAreFresh::RunFile("user.cs"));
       t.WalkCommand(ui::kCmUserCrossSectionFile, [](QWidget& w) {
         WhenNextModalShows([](ui::Dialog& comments) { ClickControl(comments, kIdOk); });
         ClickControl(w, ui::kCsFileSaveAs);
         ClickControl(w, kIdOk);
       });
       t.LoadUserCrossSectionFile();
       t.TypeUserCrossSection("2");
     },
     [](KeptResultsAreFresh& t) { t.LoadUserCrossSectionFile(); }},
    // Databases: a half-life saved in the nuclide database window, which enters
    // through a delay block.
    {"HalfLifeSavedInTheDatabaseWindow", [](KeptResultsAreFresh& t) { t.InsertDelay(1e-6); },
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(18909,  // Databases > AME & properties: View, Edit
                     [](QWidget& w) {
                       TypeInto(w, kHalfLifeCell, "1");
                       Choose(w, ui::kUnitCombo, 6);  // us
                       ClickControl(w, ui::kSaveButton);
                       ClickControl(w, kIdCancel);
                     });
     }},
    // The user's mass table, the one the masses come from, edited in the database window.
    {"UserMassExcessEdited",
     [](KeptResultsAreFresh& t) {
       t.WalkCommand(kCmProductionMechanism, [](QWidget& w) {
         Choose(w, ui::kMassDatabaseCombo, 1);
         ClickControl(w, kIdOk);
       });
     },
     [](KeptResultsAreFresh& t) {
       t.Channel().QueueAnswer(kIdYes);  // save the new value in the user's file
       t.WalkCommand(18909,              // Databases > AME & properties: View, Edit
                     [](QWidget& w) {
                       auto* excess = FindControl<QLineEdit>(w, kCellMassExcess);
                       ASSERT_NE(excess, nullptr);
                       TypeInto(w, kCellMassExcess, QString::number(excess->text().toDouble() + 0.5));
                       ClickControl(w, kIdCancel);
                     });
     }},
    // A delay block's efficiency file changed and loaded again under its name.
    {"DelayEfficiencyFileReloaded",
     [](KeptResultsAreFresh& t) {
       t.InsertDelay(0);
       auto* delay = static_cast<BLOCK_Delay*>(t.PanelOf(kDelayBlock)->Block());
       delay->SetAvailable(kSurvivalTable, false);
       delay->SetAvailable(kRateEfficiencyTable, true);
       WriteEfficiency(0.5);
       for (int region = 0; region < kEfficiencyRegionCount; ++region)
         ASSERT_EQ(delay->Region(kRateEfficiencyTable, region).file.Load(EfficiencyPath()), kEfficiencyLoaded);
     },
     [](KeptResultsAreFresh& t) {
       WriteEfficiency(0.25);
       TShowBlock* panel = t.PanelOf(kDelayBlock);
       t.Dialogs().QueueFileName(EfficiencyPath());
       t.Walk([panel] { panel->OpenBlockDialog(); },
              [](QWidget& w) {
                WhenNextModalShows([](ui::Dialog& file) {
                  ClickControl(file, ui::kEfficiencyOpen);
                  ClickControl(file, kIdOk);
                });
                ClickControl(w,
                             ui::kDelayUse + ui::kDelayGroupStep * int{kRateEfficiencyTable} + ui::kDelayValueOffset);
                ClickControl(w, kIdOk);
              });
     }},
    // Options: a file with another energy-loss method and other charge-state
    // coefficients.
    {"OptionsFileLoaded",
     [](KeptResultsAreFresh& t) {
       const LeonCoefficients saved = gLeonCoefficients;
       const int energyLoss = gOptions->EnergyLoss;
       gLeonCoefficients.width *= 2.5;
       gOptions->EnergyLoss = energyLoss == 0 ? 1 : 0;
       ASSERT_TRUE(WriteOptionsFile(KeptResultsAreFresh::RunFile("wide.zopt"), true));
       gLeonCoefficients = saved;
       gOptions->EnergyLoss = energyLoss;
       t.Dialogs().QueueFileName(KeptResultsAreFresh::RunFile("wide.zopt"));
     },
     [](KeptResultsAreFresh& t) { t.Accepting(kCmOptionsLoad); }},
    // Preferences.
    {"DisplayThresholdRaised", {}, [](KeptResultsAreFresh& t) { t.RaiseThreshold(); }},
    // A change that asks nothing, then a dialog closed by OK without a change.
    {"DisplayThresholdRaisedThenBeamDialogOk",
     {},
     [](KeptResultsAreFresh& t) {
       t.RaiseThreshold();
       t.WalkCommand(ui::kCmBeam, [](QWidget& w) { ClickControl(w, kIdOk); });
     }},
};

TEST_P(KeptResultsAreFresh, AfterTheChange) {
  const Change& change = GetParam();
  if (change.prepare) change.prepare(*this);
  CalculateArea();
  const ResultsByEntry before = RegisteredResults();
  ASSERT_GE(before.size(), 9u);
  ASSERT_EQ(StaleEntries(Window()), "");

  change.make(*this);
  QApplication::processEvents();
  CalculateArea();
  const ResultsByEntry kept = RegisteredResults();
  const ResultsByEntry fresh = FreshResults(Window());
  EXPECT_EQ(fresh != before, change.entersRates) << "whether the change enters the rates";
  EXPECT_EQ(StaleEntries(kept, fresh), "");
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptResultsAreFresh, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zefa
