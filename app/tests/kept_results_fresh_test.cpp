// The calculated results stay those of the settings in force: after a real
// change made through the program's own windows and accepted the way a user
// accepts it, then the previous area calculated again (which skips the nuclei
// it keeps), every entry on the chart is the one a new program process,
// started on the document, options, program settings and tables in force,
// calculates for the same nuclei. The area is the 3 x 3 nuclei around the setting
// fragment 42S of the default experiment, or one nucleus of a set-up a case
// makes (fission, fusion, a heavy beam, a target of two elements).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/configuration_commands.h"
#include "app/data_fit_commands.h"
#include "app/data_fit_minimization_dialog.h"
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
#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/rf_separator_block.h"
#include "beamline/wedge_block.h"
#include "deexcitation/prefragment_excitation.h"
#include "documents/options_file.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/delay_dialogs.h"
#include "editors/blocks/rf_optimization_dialog.h"
#include "editors/blocks/rf_separator_dialog.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/fission/abrasion_fission_dialog.h"
#include "editors/fission/coulomb_fission_dialog.h"
#include "editors/fission/cross_section_file_dialog.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "editors/fission/fission_barrier_dialog.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/mechanisms/evaporation_auto_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "editors/mechanisms/fragmentation_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "editors/nucleus_target/profile_storage_dialog.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/matter_layer.h"
#include "foundation/mechanisms.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/ui/command_ids.h"
#include "reactions/fusion_compound.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/secondary_target_options.h"
#include "settings/worker_count.h"
#include "testing/gui_harness.h"
#include "testing/test_paths.h"
#include "tools/dialogs/isotopes_dialog.h"
#include "tools/dialogs/nuclide_database_dialog.h"
#include "tools/nucleardata/mass_formula_view.h"
#include "tools/nucleardata/nuclide_record.h"
#include "views/block_panel.h"
#include "views/dialog_flags.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::NewProcessResults;
using testing_support::RegisteredResults;
using testing_support::ResultsByEntry;
using testing_support::StaleEntries;
using testing_support::TypeInto;
using testing_support::WhenNextModalShows;
using testing_support::WindowWalk;

// The menu commands of the nuclide database and Isotopes windows.
constexpr int kCmNuclideDatabase = 18909;  // Databases > AME & properties: View, Edit
constexpr int kCmIsotopes = 18855;         // Options > Isotopes

// The area calculated: the nuclei within dz charges and dn neutrons of the
// setting fragment (z, n), which has the charge q in the line.
struct Area {
  int z, n, q;
  int dz = 1, dn = 1;
};
// 3 x 3 nuclei around 42S, the default experiment's setting fragment.
constexpr int kSettingZ = 16;
constexpr int kSettingN = 26;
constexpr Area kDefaultArea = {kSettingZ, kSettingN, kSettingZ};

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

// A curved wedge profile over -4 .. 4 mm whose surface tangent grows as
// edge * |x| / 4: the thickness off centre, which the beam spot (about 1 mm)
// sees, grows with edge; the centre's is the wedge's own thickness.
// A document names it inside the degrader folder.
constexpr const char* kProfileName = "wedge.degra";
std::string ProfilePath() { return (std::filesystem::path(gDegraderFolder) / kProfileName).string(); }
void WriteProfile(double edge) {
  std::filesystem::create_directories(gDegraderFolder);
  std::ofstream file(ProfilePath());
  file << "; Version 1.0\n;\n; walk\n;\n; N  left  width  Hmax  thick\n; 16 4 8 0 100\n; \n"
       << ";========================== curved degrader ===============================\n";
  for (int i = 0; i <= 16; ++i)
    file << Format("%d\t%.4f\t100\t0\t%.5g\n", i, -4 + 0.5 * i, edge * std::abs(i - 8) / 8.0);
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
    // Start() reads the limit of the program settings.
    gWorkerLimit = kWorkers;
    QApplication::processEvents();
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    SetArea(kDefaultArea);
  }

 public:
  using ProgramTest::Channel;
  using ProgramTest::Dialogs;
  using ProgramTest::ProgramFile;
  using ProgramTest::Window;
  void Command(int id) { App().Frame()->EvCommand(id); }
  void CalculateArea() {
    Command(kCmTransmissionPreviousArea);
    SelectSettingFragment();
  }
  void SelectSettingFragment() const { gSelectedNucleus->SetZNQ(area_.z, area_.n, -1); }
  void SetArea(const Area& area) {
    area_ = area;
    gPreviousAreaUpper.Set(area.z + area.dz, area.n + area.dn, 0);
    gPreviousAreaLower.Set(area.z - area.dz, area.n - area.dn, 0);
    SelectSettingFragment();
  }
  int AreaSize() const { return (2 * area_.dz + 1) * (2 * area_.dn + 1); }
  // A set-up made as the program makes it when the beam, target and mechanism
  // windows close: the beam (with the daughter range of the secondary targets
  // it sets), the target and the main mechanism (the only active one) set, the
  // fusion compound and the abrasion-fission regions derived, the line reset
  // and tuned for the area's setting fragment.
  void MakeSetUp(const Cproj& beam, const Compound& target, int mechanism, const Area& area) {
    *gProjectile = beam;
    gSecondaryTargetOptions.ResetSecondRectangle();
    gTargetBlock->Material() = target;
    ui::gBeamTargetChanged = true;
    gOptions->MainMechanism = mechanism;
    SetMainMechanismActive();
    gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
    gSettingNucleus->SetZNQ(area.z, area.n, area.q);
    Window().ResetAndRefreshAll();
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    SetArea(area);
  }

  // A window opened by open (a command, a button) and acted on by act.
  void Walk(const std::function<void()>& open, const std::function<void(QWidget&)>& act) {
    walk_.TakeShownWindows();
    EXPECT_TRUE(walk_.Walk(open, act)) << "no window";
  }
  void WalkCommand(int id, const std::function<void(QWidget&)>& act) {
    Walk([this, id] { Command(id); }, act);
  }
  // The production-mechanism dialog with the settings of the mechanism (0
  // abrasion-ablation or fragmentation, 3 Coulomb fission, 4 abrasion fission)
  // acted on by inner, both closed by OK.
  void MechanismSettings(int mechanism, const std::function<void(ui::Dialog&)>& inner) {
    WalkCommand(kCmProductionMechanism, [&](QWidget& window) {
      WhenNextModalShows([&](ui::Dialog& settings) {
        inner(settings);
        ClickControl(settings, kIdOk);
      });
      ClickControl(window, ui::kSettingsButtonFirst + std::min(mechanism, int{kAbrasionFissionLow}));
      ClickControl(window, kIdOk);
    });
  }
  void FragmentationSettings(const std::function<void(ui::Dialog&)>& inner) {
    MechanismSettings(kProjectileFragmentation, inner);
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
  // The limits in the cells of the first block that uses them (its box used
  // checked) made five times narrower in the fast-editing window, which is quit.
  void NarrowInFastEditing(std::vector<int> cells, int usedBox) {
    WalkCommand(kCmFastOpticsTable, [cells, usedBox](QWidget& w) {
      auto* list = FindControl<QTreeWidget>(w, ui::kFastBlockList);
      auto* limit = FindControl<QLineEdit>(w, cells.front());
      auto* used = FindControl<QAbstractButton>(w, usedBox);
      ASSERT_TRUE(list != nullptr && limit != nullptr && used != nullptr);
      const auto usable = [&] { return !limit->isReadOnly() && limit->isEnabled() && used->isChecked(); };
      for (int row = 0; row < list->topLevelItemCount() && !usable(); ++row)
        list->setCurrentItem(list->topLevelItem(row));
      ASSERT_TRUE(usable());
      for (const int cell : cells) ScaleNumber(w, cell, 0.2);
      ClickControl(w, kIdOk);  // Quit
    });
  }
  // An angular acceptance in X of 2 mrad set for the first block that takes
  // one in the fast-editing window, which is quit.
  void LimitAngleX() {
    WalkCommand(kCmFastOpticsTable, [](QWidget& w) {
      auto* list = FindControl<QTreeWidget>(w, ui::kFastBlockList);
      auto* angle = FindControl<QLineEdit>(w, ui::kFastAngleX);
      auto* used = FindControl<QAbstractButton>(w, ui::kFastUseAngleX);
      ASSERT_TRUE(list != nullptr && angle != nullptr && used != nullptr);
      for (int row = 0; row < list->topLevelItemCount() && !(used->isVisible() && used->isEnabled()); ++row)
        list->setCurrentItem(list->topLevelItem(row));
      ASSERT_TRUE(used->isEnabled());
      if (!used->isChecked()) ClickControl(w, ui::kFastUseAngleX);
      ASSERT_TRUE(angle->isEnabled() && !angle->isReadOnly());
      TypeInto(w, ui::kFastAngleX, "2");
      ClickControl(w, kIdOk);  // Quit
    });
  }
  // A drift of 1 m behind the first dipole, its matrix built from its length.
  void InsertDrift() {
    auto* drift = static_cast<BLOCK_Drift*>(InsertBlock(kDriftBlock, "Drift", FindBlockOfKind(kDipoleBlock, 1)));
    ASSERT_TRUE(drift->IsStandard());
    drift->SetLength(1.0);
  }
  // The drift made 0.5 m longer in the fast-editing window, which is quit.
  void LengthenDrift() {
    WalkCommand(kCmFastOpticsTable, [](QWidget& w) {
      auto& table = static_cast<ui::TSetupQuadDlg&>(w);
      int row = 0;
      while (row < table.RowCount() && table.CellText(row, 1) != "Drift") ++row;
      ASSERT_LT(row, table.RowCount());
      table.SelectRow(row);
      ScaleNumber(w, ui::kFastLengthCell, 1.5);
      ClickControl(w, kIdOk);  // Quit
    });
  }
  // The slits of the plane (0 X, 1 Y).
  void NarrowSlits(int plane) {
    NarrowInFastEditing({ui::kFastSlitFirst + 2 * plane, ui::kFastSlitFirst + 2 * plane + 1},
                        ui::kFastUseSlitsX + plane);
  }
  // An RF separator behind the Wien filter that finds its position.
  void InsertRfSeparator() {
    BLOCK* wien = FindBlockOfKind(kWienBlock, 1);
    ASSERT_NE(wien, nullptr);
    auto* separator = static_cast<BLOCK_Kicker*>(InsertBlock(kRFseparBlock, "RF", wien));
    separator->tuningMode = kFindPosition;
    separator->SetFrom(separator);
  }
  // Its intensity and purity scan over two widths of its slit, run from its
  // dialog; the registered results are replaced, as the scan asks.
  void ScanRfSeparator() {
    Channel().QueueAnswer(kIdYes);
    bool scanned = false;
    WalkBlockDialog(kRFseparBlock, [&scanned](QWidget& w) {
      WhenNextModalShows([&scanned](ui::Dialog& settings) {
        scanned = true;
        // One phase; widths of 1 and 10 mm; the setting fragment alone, no primary beam.
        const std::pair<int, const char*> cells[] = {
            {ui::kRfScanMinEdit, "30"},     {ui::kRfScanPointsEdit, "1"}, {ui::kRfWidthMinEdit, "1"},
            {ui::kRfWidthMaxEdit, "10"},    {ui::kRfWidthPointsEdit, "2"}, {ui::kRfProtonsEdit, "0"},
            {ui::kRfNeutronsEdit, "0"}};
        for (const auto& [id, text] : cells) TypeInto(settings, id, text);
        auto* beam = FindControl<QAbstractButton>(settings, ui::kRfPrimaryBeamBox);
        if (beam != nullptr && beam->isChecked()) ClickControl(settings, ui::kRfPrimaryBeamBox);
        ClickControl(settings, kIdOk);
      });
      ClickControl(w, ui::kOptimizationButton);  // the separator dialog is then cancelled
    });
    EXPECT_TRUE(scanned);
  }
  // An options file of the run's folder with the options in force changed by
  // change; those in force stay.
  void WriteOptionsWith(const std::function<void()>& change) {
    ASSERT_TRUE(WriteOptionsFile(RunFile("in_force.zopt"), true));
    change();
    ASSERT_TRUE(WriteOptionsFile(RunFile("changed.zopt"), true));
    ASSERT_TRUE(ReadOptionsFile(RunFile("in_force.zopt")));
    Dialogs().QueueFileName(RunFile("changed.zopt"));
  }
  // The dialog of the first block of the kind, opened from its panel.
  void WalkBlockDialog(int kind, const std::function<void(QWidget&)>& act) {
    TShowBlock* panel = PanelOf(kind);
    ASSERT_NE(panel, nullptr) << kind;
    Walk([panel] { panel->OpenBlockDialog(); }, act);
  }
  // The setup panel of the first block of this kind.
  TShowBlock* PanelOf(int kind) {
    for (TShowBlock* panel : Window().findChildren<TShowBlock*>())
      if (panel->Block() && panel->Block()->GetKind() == kind) return panel;
    return nullptr;
  }
  // A block of the kind inserted after the block after, with a panel of its
  // own, the line tuned again.
  BLOCK* InsertBlock(int kind, const char* label, BLOCK* after) {
    BLOCK* block = CreateBlock(kind, label, after);
    gCalcBlock->Rebuild();
    Window().ResetAndRefreshAll();
    EXPECT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    return block;
  }
  // A delay block after the stripper whose drift time is seconds for every
  // mass.
  void InsertDelay(double seconds) {
    auto* delay = static_cast<BLOCK_Delay*>(InsertBlock(kDelayBlock, "Delay", gStripperBlock));
    delay->SetAvailable(kSurvivalTable, true);
    for (int region = 0; region < kEfficiencyRegionCount; ++region)
      delay->Region(kSurvivalTable, region).value = seconds;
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
  // The first wedge (of no thickness in the default line) made 20 mg/cm2
  // thick with the curved profile of the file ProfilePath() (kept in that
  // file), written with the edge tangent; the line tuned again.
  void AttachProfile(double edge) {
    auto* wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
    ASSERT_NE(wedge, nullptr);
    WriteProfile(edge);
    auto profile = std::make_unique<CurvedProfile>();
    ASSERT_EQ(profile->Load(ProfilePath()), 1);
    wedge->SetShape(kCurvedShape);
    wedge->SetProfileInternal(0);
    wedge->SetProfileFileName(kProfileName);
    wedge->SetCurvedProfile(std::move(profile));
    wedge->SetThickness(20, kMgPerCm2);
    EXPECT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  }
  // The profile file chosen again in the wedge's curved-profile window, both
  // windows closed by OK.
  void ReloadProfile() {
    Dialogs().QueueFileName(ProfilePath());
    WalkBlockDialog(kWedgeBlock, [](QWidget& w) {
      WhenNextModalShows([](ui::Dialog& curved) {
        ClickControl(curved, ui::kBrowseProfileButton);
        ClickControl(curved, kIdOk);
      });
      ClickControl(w, ui::kCurvedProfileButton);
      ClickControl(w, kIdOk);
    });
  }
  // A file of the run's folder.
  static std::string RunFile(const char* name) { return (testing::RunFolder() / name).string(); }

  // The workers of the area runs: four, against the new process's one.
  static constexpr int kWorkers = 4;
  // The change's walk: the area, the change, the area again against fresh results.
  void CheckChange(const Change& change);

 private:
  WindowWalk walk_;
  Area area_ = kDefaultArea;
  ScopedValue<int> workerLimit_{gWorkerLimit, gWorkerLimit};
};

// The act of a window: edit, then OK.
std::function<void(QWidget&)> OkAfter(std::function<void(QWidget&)> edit) {
  return [edit = std::move(edit)](QWidget& w) {
    edit(w);
    ClickControl(w, kIdOk);
  };
}
// The number of the writable edit of count from first (the one of the unit in
// force) times factor, then OK.
std::function<void(QWidget&)> ScaledThenOk(int first, int count, double factor) {
  return OkAfter([=](QWidget& w) { ScaleNumber(w, WritableEdit(w, first, count), factor); });
}
// A change of the command's window.
std::function<void(KeptResultsAreFresh&)> InWindow(int command, std::function<void(QWidget&)> act) {
  return [command, act = std::move(act)](KeptResultsAreFresh& t) { t.WalkCommand(command, act); };
}
// A change of the dialog of the first block of the kind, opened from its panel.
std::function<void(KeptResultsAreFresh&)> InBlockDialog(int kind, std::function<void(QWidget&)> act) {
  return [kind, act = std::move(act)](KeptResultsAreFresh& t) { t.WalkBlockDialog(kind, act); };
}
// Abrasion-ablation cross sections, whose excitation energy the Physics Models
// windows set.
void AbrasionAblation(KeptResultsAreFresh&) { gOptions->CrossSectionMethod = 0; }

// The same with the prefragments' thermalization, which takes the beam's velocity.
void ThermalizedAbrasionAblation(KeptResultsAreFresh& t) {
  AbrasionAblation(t);
  gFireballSettings.thermalization = 1;
}

// The beam's energy times factor in the Beam window, then the line tuned again.
std::function<void(KeptResultsAreFresh&)> EnergyScaledThenTuned(double factor) {
  return [factor](KeptResultsAreFresh& t) {
    t.WalkCommand(ui::kCmBeam, ScaledThenOk(ui::kFirstEnergyEdit, 5, factor));
    EXPECT_TRUE(t.Window().Command(kCmTuneOnBeamAxis));
  };
}

// A target of one isotope, mg/cm2 thick.
Compound Isotope(int Z, int A, double thickness) {
  Compound target(Z, thickness, kMgPerCm2);
  target.SetComponentMass(0, A);
  return target;
}
// 238U at 1 GeV/u on 100 mg/cm2 of 208Pb, fissioning by the mechanism; the
// fragments' post-scission evaporation off (one model run per fragment).
void UraniumOnLead(KeptResultsAreFresh& t, int mechanism, const Area& area) {
  gOptions->FisPostScissionEvaporation = 0;
  t.MakeSetUp(Cproj(92, 146, 92, 1000, 1, kPnA), Isotope(82, 208, 100), mechanism, area);
}
// Coulomb fission: 132Sn alone.
void CoulombFission(KeptResultsAreFresh& t) { UraniumOnLead(t, kCoulombFission, {50, 82, 50, 0, 0}); }
// Abrasion fission, its three regions: 132Sb alone.
void AbrasionFission(KeptResultsAreFresh& t) {
  gOptions->AbrasionFissionRegions = 7;
  UraniumOnLead(t, kAbrasionFissionLow, {51, 81, 51, 0, 0});
}
// The abrasion-ablation run of 238U at 500 MeV/u on 1 g/cm2 of beryllium: 230Th alone.
void UraniumAbrasionAblation(KeptResultsAreFresh& t) {
  gOptions->CrossSectionMethod = 0;
  t.MakeSetUp(Cproj(92, 146, 92, 500, 1, kPnA), Isotope(4, 9, 1000), kProjectileFragmentation, {90, 140, 90, 0, 0});
}
// The user fission-barrier table (barrier model 4) of the program folder
// rewritten under its name as a user edits it, no window opened: the barriers
// of Z 88 to 92 lowered by a fifth.
void RewriteUserBarriers(KeptResultsAreFresh& t) {
  const std::string path = t.ProgramFile("bin/fis-barrier-user.dat");
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::string text;
  int rewritten = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    int Z = 0, A = 0;
    double inner = 0, outer = 0;
    if (line[0] != '#' && fields >> Z >> A >> inner >> outer && Z >= 88 && Z <= 92) {
      line = Format("%d %d %.3f %.3f", Z, A, 0.8 * inner, 0.8 * outer);
      ++rewritten;
    }
    text += line + "\n";
  }
  ASSERT_GT(rewritten, 0);
  std::ofstream(path, std::ios::trunc) << text;
}
// 40Ar at 5 MeV/u on 1 mg/cm2 of 159Tb, fusion residues: 195Bi alone.
void FusionResidues(KeptResultsAreFresh& t) {
  t.MakeSetUp(Cproj(18, 22, 18, 5, 1, kPnA), Isotope(65, 159, 1), kFusionResidue, {83, 112, 40, 0, 0});
}
// 40Ar at 5 MeV/u on 1 mg/cm2 of 208Pb, fusion-fission: 122Sn alone.
void FusionFission(KeptResultsAreFresh& t) {
  gOptions->FisPostScissionEvaporation = 0;
  t.MakeSetUp(Cproj(18, 22, 18, 5, 1, kPnA), Isotope(82, 208, 1), kFusionFission, {50, 72, 30, 0, 0});
}
// The default beam's abrasion-ablation run on beryllium and tantalum, one
// atom each (the tantalum, of the larger mass fraction, is the fusion
// component): 40P alone.
void TwoComponentTarget(KeptResultsAreFresh& t) {
  gOptions->CrossSectionMethod = 0;
  Compound target = gTargetBlock->Material();
  target.SetComponentZ(0, 4, true);
  target.SetComponentAtoms(0, 1, true);
  target.SetComponentUsed(1, true, true);
  target.SetComponentZ(1, 73, true);
  target.SetComponentAtoms(1, 1, true);
  t.MakeSetUp(*gProjectile, target, kProjectileFragmentation, {15, 25, 15, 0, 0});
}
// The Fission Barrier window (Physics Models): the next barrier model, the factor 1.2, OK.
void BarrierModelAndFactor(QWidget& w) {
  for (int m = 0; m < ui::kBarrierModelCount; ++m) {
    auto* model = FindControl<QAbstractButton>(w, ui::kBarrierModelFirst + m);
    ASSERT_NE(model, nullptr);
    if (!model->isChecked()) continue;
    ClickControl(w, ui::kBarrierModelFirst + (m + 1) % ui::kBarrierModelCount);
    break;
  }
  TypeInto(w, ui::kBarrierFactorCell, "1.2");
  ClickControl(w, kIdOk);
}

const Change kChanges[] = {
    // The beam, the target and the stripper.
    {"BeamEnergy", {}, InWindow(ui::kCmBeam, ScaledThenOk(ui::kFirstEnergyEdit, 5, 0.95))},
    {"BeamIntensity", {}, InWindow(ui::kCmBeam, ScaledThenOk(ui::kFirstIntensityEdit, 4, 2))},
    {"BeamOffsetX", {}, InWindow(ui::kCmBeam, OkAfter([](QWidget& w) { TypeInto(w, ui::kFirstOffsetEdit, "3"); }))},
    {"TargetThickness", {}, InWindow(ui::kCmTarget, ScaledThenOk(ui::kFirstThicknessEdit, 4, 0.5))},
    {"StripperThickness",
     {},
     InWindow(ui::kCmStripper,
              OkAfter([](QWidget& w) { TypeInto(w, WritableEdit(w, ui::kFirstThicknessEdit, 4), "50"); }))},
    // Blocks, slits and optics. A field 1 % off the tune transmits none of the area.
    {"DipoleFieldInItsBlockDialog", {},
     InBlockDialog(kDipoleBlock, OkAfter([](QWidget& w) { ScaleNumber(w, ui::kTunedValueFirst, 1.002); }))},
    {"SlitXNarrowedInTheFastEditingWindow", {}, [](KeptResultsAreFresh& t) { t.NarrowSlits(0); }},
    {"SlitYNarrowedInTheFastEditingWindow", {}, [](KeptResultsAreFresh& t) { t.NarrowSlits(1); }},
    {"AngularAcceptanceXInTheFastEditingWindow", {}, [](KeptResultsAreFresh& t) { t.LimitAngleX(); }},
    // The default line's dipoles and Wien filter are section blocks: their
    // matrices are given and their lengths enter no rate. A drift's do.
    {"DriftLengthenedInTheFastEditingWindow", [](KeptResultsAreFresh& t) { t.InsertDrift(); },
     [](KeptResultsAreFresh& t) { t.LengthenDrift(); }},
    {"DelayTimeInItsBlockDialog", [](KeptResultsAreFresh& t) { t.InsertDelay(1e-3); },
     InBlockDialog(kDelayBlock,
                   OkAfter([](QWidget& w) { ScaleNumber(w, ui::kDelayUse + ui::kDelayValueOffset, 1000); }))},
    // The RF separator's scan, run from its dialog, ends with the setting of
    // its last point in force.
    {"RfSeparatorScan", [](KeptResultsAreFresh& t) { t.InsertRfSeparator(); },
     [](KeptResultsAreFresh& t) { t.ScanRfSeparator(); }},
    // Mechanisms and model settings.
    {"EnergyLossModel", {},
     InWindow(kCmProductionMechanism, OkAfter([](QWidget& w) { ChooseNext(w, ui::kEnergyLossCombo); }))},
    {"IonizationEnergyBox", {},
     InWindow(kCmProductionMechanism, OkAfter([](QWidget& w) { ClickControl(w, ui::kIonizationEnergy); }))},
    {"FusionResidueSettingsAcceptedMechanismCancelled",
     {},
     InWindow(kCmProductionMechanism,
              [](QWidget& w) {
                ClickControl(w, ui::kMechanismRadioFirst + 1);
                WhenNextModalShows([](ui::Dialog& settings) { ClickControl(settings, kIdOk); });
                ClickControl(w, ui::kSettingsButtonFirst + 1);
                ClickControl(w, kIdCancel);
              }),
     false},
    {"CrossSectionModelAbrasionAblation",
     {},
     [](KeptResultsAreFresh& t) {
       t.FragmentationSettings([](ui::Dialog& d) { Choose(d, ui::kCrossSectionCombo, 0); });
     }},
    // The cached abrasion-ablation run: a setting it reads (the automatic tunnelling distance's
    // a0, 1 fm more, in the AUTO window of the evaporation settings); the beam's energy, which it
    // does not read, 1 % higher; the target 2 % thicker.
    {"TunnellingDistanceInTheAutoWindow", AbrasionAblation,
     InWindow(kCmPrefragmentOptions, OkAfter([](QWidget& w) {
                WhenNextModalShows([](ui::Dialog& automatic) {
                  auto* a0 = FindControl<QLineEdit>(automatic, ui::kAutoA0);
                  ASSERT_NE(a0, nullptr);
                  TypeInto(automatic, ui::kAutoA0, QString::number(a0->text().toDouble() + 1, 'f', 5));
                  ClickControl(automatic, kIdOk);
                });
                ClickControl(w, ui::kAutoSettings);
              }))},
    {"BeamEnergyOnePercentWithAbrasionAblation", AbrasionAblation,
     InWindow(ui::kCmBeam, ScaledThenOk(ui::kFirstEnergyEdit, 5, 1.01))},
    {"TargetThicknessTwoPercentWithAbrasionAblation", AbrasionAblation,
     InWindow(ui::kCmTarget, ScaledThenOk(ui::kFirstThicknessEdit, 4, 1.02))},
    // With thermalization on, the beam's energy enters the run: 140 -> 60 MeV/u, 0.8 and 1.3
    // times, and the fast run of 238U on beryllium at 0.7 times.
    // The line is tuned again for the new energy, so that the area has rates.
    {"BeamEnergyTo60WithThermalization", ThermalizedAbrasionAblation, EnergyScaledThenTuned(60.0 / 140.0)},
    {"BeamEnergyEightTenthsWithThermalization", ThermalizedAbrasionAblation, EnergyScaledThenTuned(0.8)},
    {"BeamEnergyThirtyPercentHigherWithThermalization", ThermalizedAbrasionAblation, EnergyScaledThenTuned(1.3)},
    {"BeamEnergySevenTenthsWithThermalizedFastUraniumRun",
     [](KeptResultsAreFresh& t) {
       gOptions->AAFast = 1;
       UraniumAbrasionAblation(t);
       gFireballSettings.thermalization = 1;
     },
     EnergyScaledThenTuned(0.7)},
    // The model caches of the other set-ups, each changed through the window a user changes it in.
    {"FissionBarrierWindowWithAbrasionFission", AbrasionFission, InWindow(kCmFissionBarrier, BarrierModelAndFactor)},
    {"FissionBarrierWindowWithUraniumAbrasionAblation", UraniumAbrasionAblation,
     InWindow(kCmFissionBarrier, BarrierModelAndFactor)},
    // The user barrier table (barrier model 4) rewritten on disk between two calculations.
    {"UserBarrierTableRewrittenWithFastUraniumAbrasionAblation",
     [](KeptResultsAreFresh& t) {
       gOptions->FissionBarrierMode = 4;
       gOptions->AAFast = 1;
       UraniumAbrasionAblation(t);
       t.SetArea({91, 139, 91, 0, 0});  // 230Pa
     },
     RewriteUserBarriers},
    {"UserBarrierTableRewrittenWithCoulombFission",
     [](KeptResultsAreFresh& t) {
       gOptions->FissionBarrierMode = 4;
       UraniumOnLead(t, kCoulombFission, {49, 81, 49, 0, 0});  // 130In
     },
     RewriteUserBarriers},
    {"KramersInTheEvaporationSettingsWithCoulombFission", CoulombFission,
     InWindow(kCmPrefragmentOptions, OkAfter([](QWidget& w) { ClickControl(w, ui::kKramers); }))},
    {"ExcitationByHandInTheCoulombFissionSettings",
     [](KeptResultsAreFresh& t) {
       gOptions->FisDeexcitFunctionPoints = 2;  // the excitation and cross section typed by hand
       CoulombFission(t);
     },
     [](KeptResultsAreFresh& t) {
       t.MechanismSettings(kCoulombFission, [](ui::Dialog& d) { ScaleNumber(d, ui::kFisManualExCell, 1.04); });
     }},
    {"OddEvenInTheFissionPropertiesWithCoulombFission", CoulombFission,
     InWindow(kCmFissionProperties, OkAfter([](QWidget& w) { ClickControl(w, ui::kFisOddEvenBox); }))},
    {"RegionExcitationInTheAbrasionFissionSettings", AbrasionFission,
     [](KeptResultsAreFresh& t) {
       t.MechanismSettings(kAbrasionFissionLow, [](ui::Dialog& d) { ScaleNumber(d, ui::kAfExcitationCell + 1, 1.005); });
     }},
    {"BeamEnergyWithFusionResidues", FusionResidues, InWindow(ui::kCmBeam, ScaledThenOk(ui::kFirstEnergyEdit, 5, 1.015))},
    {"BeamEnergyWithFusionFission", FusionFission, InWindow(ui::kCmBeam, ScaledThenOk(ui::kFirstEnergyEdit, 5, 1.15))},
    {"FirstTargetComponentInTheMaterialWindow", TwoComponentTarget,
     InWindow(ui::kCmTarget, OkAfter([](QWidget& w) { TypeInto(w, ui::kFirstZEdit, "6"); }))},
    // Physics Models > Excitation energy of prefragment.
    {"ExcitationMethodFromPhysicsModels", AbrasionAblation,
     InWindow(kCmPrefragmentExcitation, OkAfter([](QWidget& w) {
                auto* c = FindControl<QAbstractButton>(w, ui::kMethodFirst + 2);
                ASSERT_NE(c, nullptr);
                ClickControl(w, c->isChecked() ? ui::kMethodFirst : ui::kMethodFirst + 2);
              }))},
    {"AbrasionFactorFromPhysicsModels", AbrasionAblation,
     InWindow(kCmPrefragmentExcitation, OkAfter([](QWidget& w) { TypeInto(w, ui::kAbrasionFactor, "2"); }))},
    {"AbrasionFactorFromTheMechanismSettings", AbrasionAblation,
     [](KeptResultsAreFresh& t) {
       t.FragmentationSettings([](ui::Dialog& d) {
         WhenNextModalShows([](ui::Dialog& excitation) {
           TypeInto(excitation, ui::kAbrasionFactor, "2");
           ClickControl(excitation, kIdOk);
         });
         ClickControl(d, ui::kExcitationOptions);
       });
     }},
    // Utilities > ... > Minimization of E* parameters: the mean excitation
    // energy per abraded nucleon typed, OK.
    {"ExcitationFitParameterTyped",
     [](KeptResultsAreFresh& t) {
       AbrasionAblation(t);
       gExcitationModelOptions.method = 2;  // C: the mean excitation by abraded mass
     },
     InWindow(ui::kCmMinimizationOfExcitation, [](QWidget& w) {
       ScaleNumber(w, ui::ParameterValueCell(1), 1.5);
       ClickControl(w, ui::kMinShowInitial);  // reads the cells into the model
       ClickControl(w, kIdCancel);
     })},
    // User cross sections, kept in their own file.
    {"UserCrossSectionTyped", {}, [](KeptResultsAreFresh& t) { t.TypeUserCrossSection("1"); }},
    {"UserCrossSectionRetyped", [](KeptResultsAreFresh& t) { t.TypeUserCrossSection("1"); },
     [](KeptResultsAreFresh& t) { t.TypeUserCrossSection("0.1"); }},
    {"UserCrossSectionsRemovedFromMemory", [](KeptResultsAreFresh& t) { t.TypeUserCrossSection("1"); },
     InWindow(ui::kCmUserCrossSectionFile, OkAfter([](QWidget& w) { ClickControl(w, ui::kCsFileRemoveAll); }))},
    {"UserCrossSectionFileOfTheSameNameLoadedAgain",
     [](KeptResultsAreFresh& t) {
       t.TypeUserCrossSection("20");
       t.Dialogs().QueueFileName(KeptResultsAreFresh::RunFile("user.cs"));
       t.WalkCommand(ui::kCmUserCrossSectionFile, OkAfter([](QWidget& w) {
                       WhenNextModalShows([](ui::Dialog& comments) { ClickControl(comments, kIdOk); });
                       ClickControl(w, ui::kCsFileSaveAs);
                     }));
       t.LoadUserCrossSectionFile();
       t.TypeUserCrossSection("2");
     },
     [](KeptResultsAreFresh& t) { t.LoadUserCrossSectionFile(); }},
    // Databases: a half-life saved in the nuclide database window, which enters
    // through a delay block.
    {"HalfLifeSavedInTheDatabaseWindow", [](KeptResultsAreFresh& t) { t.InsertDelay(1e-6); },
     InWindow(kCmNuclideDatabase,
              [](QWidget& w) {
                TypeInto(w, kHalfLifeCell, "1");
                Choose(w, ui::kUnitCombo, 6);  // us
                ClickControl(w, ui::kSaveButton);
                ClickControl(w, kIdCancel);
              })},
    // 44S made "Doesn't exist" in the Isotopes window, with abrasion-ablation
    // whose evaporation starts only from prefragments on the chart: 44S no
    // longer feeds 43S and 42S.
    {"NuclideStateChangedInTheIsotopesWindow",
     [](KeptResultsAreFresh& t) {
       AbrasionAblation(t);
       gEvaporationSettings.Mode_manual = 1;
       gEvaporationSettings.TakeAccountUnstable = 0;
       ASSERT_GT(GetNuclideState(Celement(kSettingZ, kSettingN + 2)), kStateAbsent);
     },
     InWindow(kCmIsotopes,
              [](QWidget& w) {
                TypeInto(w, ui::kMassEdit, QString::number(kSettingZ + kSettingN + 2));
                Choose(w, ui::kIsotopeStateCombo, kStateAbsent);
                ClickControl(w, ui::kIsotopeChangeButton);
                ClickControl(w, kIdCancel);  // Quit
              })},
    // A mass excess saved in the database window, the masses taken from the database.
    {"DatabaseMassExcessSaved", {},
     InWindow(kCmNuclideDatabase,
              [](QWidget& w) {
                auto* excess = FindControl<QLineEdit>(w, kCellMassExcess);
                ASSERT_NE(excess, nullptr);
                TypeInto(w, kCellMassExcess, QString::number(excess->text().toDouble() + 5, 'f', 4));
                ClickControl(w, ui::kSaveButton);
                ClickControl(w, kIdCancel);
              })},
    // The user's mass table, the one the masses come from, edited in the database window.
    {"UserMassExcessEdited",
     InWindow(kCmProductionMechanism, OkAfter([](QWidget& w) { Choose(w, ui::kMassDatabaseCombo, 1); })),
     [](KeptResultsAreFresh& t) {
       t.Channel().QueueAnswer(kIdYes);  // save the new value in the user's file
       t.WalkCommand(kCmNuclideDatabase, [](QWidget& w) {
         auto* excess = FindControl<QLineEdit>(w, kCellMassExcess);
         ASSERT_NE(excess, nullptr);
         TypeInto(w, kCellMassExcess, QString::number(excess->text().toDouble() + 0.5));
         ClickControl(w, kIdCancel);
       });
     }},
    // The masses from the mass formula alone instead of the database.
    {"FormulaMassesInsteadOfTheDatabase", {},
     InWindow(kCmProductionMechanism, OkAfter([](QWidget& w) {
                auto* formula = FindControl<QAbstractButton>(w, ui::kMassCalculationOnly);
                ASSERT_NE(formula, nullptr);
                ClickControl(w, formula->isChecked() ? ui::kMassDatabaseAndCalculation : ui::kMassCalculationOnly);
              }))},
    // The target's atomic weight 2 % higher in its material window (range
    // tables are shared within 1 %).
    {"TargetAtomicWeight", {}, InWindow(ui::kCmTarget, ScaledThenOk(ui::kFirstMassEdit, 1, 1.02))},
    // The wedge's curved profile, kept in its own file, changed off centre and
    // chosen again under its name.
    {"WedgeProfileFileReloaded", [](KeptResultsAreFresh& t) { t.AttachProfile(1); },
     [](KeptResultsAreFresh& t) {
       WriteProfile(2);
       t.ReloadProfile();
     }},
    // A delay block's efficiency file changed and loaded again under its name.
    {"DelayEfficiencyFileReloaded",
     [](KeptResultsAreFresh& t) {
       t.InsertDelay(0);
       auto* delay = static_cast<BLOCK_Delay*>(t.PanelOf(kDelayBlock)->Block());
       delay->SetAvailable(kSurvivalTable, false);
       delay->SetAvailable(kRateEfficiencyTable, true);
       WriteEfficiency(0.5);
       // Under the name the block's file window gives it, so that only the contents change.
       std::string stored = EfficiencyPath();
       MakeRelativePath(stored, (std::filesystem::path(gWorkDir) / "calibrations").string());
       for (int region = 0; region < kEfficiencyRegionCount; ++region) {
         EfficiencyFile& file = delay->Region(kRateEfficiencyTable, region).file;
         file.SetFileName(stored);
         ASSERT_EQ(file.Load(EfficiencyPath()), kEfficiencyLoaded);
       }
     },
     [](KeptResultsAreFresh& t) {
       WriteEfficiency(0.25);
       t.Dialogs().QueueFileName(EfficiencyPath());
       InBlockDialog(kDelayBlock, OkAfter([](QWidget& w) {
                       WhenNextModalShows([](ui::Dialog& file) {
                         ClickControl(file, ui::kEfficiencyOpen);
                         ClickControl(file, kIdOk);
                       });
                       ClickControl(w, ui::kDelayUse + ui::kDelayGroupStep * int{kRateEfficiencyTable} +
                                           ui::kDelayValueOffset);
                     }))(t);
     }},
    // Options: a file with another energy-loss method.
    {"OptionsFileWithAnotherEnergyLossMethod",
     [](KeptResultsAreFresh& t) {
       t.WriteOptionsWith([] { gOptions->EnergyLoss = gOptions->EnergyLoss == 0 ? 1 : 0; });
     },
     [](KeptResultsAreFresh& t) { t.Accepting(kCmOptionsLoad); }},
    // Preferences.
    {"DisplayThresholdRaised", {}, [](KeptResultsAreFresh& t) { t.RaiseThreshold(); }},
    // Changes that ask nothing, then a dialog closed by OK or Cancel without a
    // change.
    {"DisplayThresholdRaisedThenBeamDialogOk",
     {},
     [](KeptResultsAreFresh& t) {
       t.RaiseThreshold();
       t.WalkCommand(ui::kCmBeam, [](QWidget& w) { ClickControl(w, kIdOk); });
     }},
    {"TargetThinnedWithoutARequestThenPreferencesCancelled",
     {},
     [](KeptResultsAreFresh& t) {
       gTargetBlock->Material().SetThickness(gTargetBlock->MaterialThickness() / 2, kMgPerCm2);
       t.WalkCommand(ui::kCmPreferences, [](QWidget& w) { ClickControl(w, kIdCancel); });
     }},
};

void KeptResultsAreFresh::CheckChange(const Change& change) {
  if (change.prepare) change.prepare(*this);
  testing_support::QueueAreaRangeAnswers(Channel());
  CalculateArea();
  const ResultsByEntry before = RegisteredResults();
  ASSERT_GE(before.size(), static_cast<std::size_t>(AreaSize()));
  // Every change that needs nothing in place starts from the same results:
  // no state of an earlier test of the process survives the program's start.
  static std::optional<ResultsByEntry> plainStart;
  if (!change.prepare && !plainStart) plainStart = before;
  if (!change.prepare) {
    EXPECT_EQ(StaleEntries(before, *plainStart), "") << "against the first plain start";
  }

  change.make(*this);
  QApplication::processEvents();
  CalculateArea();
  const ResultsByEntry kept = RegisteredResults();
  const ResultsByEntry fresh = NewProcessResults(ProgramDir(), Home().Path());
  // An area without results after the change would compare nothing.
  ASSERT_FALSE(fresh.empty()) << "no results after the change";
  EXPECT_EQ(fresh != before, change.entersRates) << "whether the change enters the rates";
  EXPECT_EQ(StaleEntries(kept, fresh), "");
}

TEST_P(KeptResultsAreFresh, AfterTheChange) { CheckChange(GetParam()); }

std::string ChangeName(const ::testing::TestParamInfo<Change>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Changes, KeptResultsAreFresh, ::testing::ValuesIn(kChanges), ChangeName);

}  // namespace
}  // namespace zefa
