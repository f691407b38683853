// The checked fields of the model dialogs (production mechanism, fragmentation,
// evaporation and prefragments, charge states, fission, fusion, production in
// matter, secondary reactions, user cross sections), set to each end of the
// range they take and one step inside, saved through the document writer and
// the options writer and opened again through their readers: both open and
// hold the same values. A dialog of pages is walked page by page.

#include <gtest/gtest.h>

#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "deexcitation/prefragment_excitation.h"
#include "documents/startup_stages.h"
#include "editors/blocks/tests/control_round_trip_fixture.h"
#include "editors/fission/abrasion_fission_dialog.h"
#include "editors/fission/coulomb_fission_dialog.h"
#include "editors/fission/cross_section_file_dialog.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "editors/fission/differential_cross_section_dialog.h"
#include "editors/fission/fission_barrier_dialog.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/fission/fusion_mechanism_dialog.h"
#include "editors/fission/production_in_matter_dialog.h"
#include "editors/fission/range_dialogs.h"
#include "editors/fission/secondary_reactions_dialog.h"
#include "editors/mechanisms/charge_suppression_dialog.h"
#include "editors/mechanisms/convolution_dialog.h"
#include "editors/mechanisms/evaporation_auto_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "editors/mechanisms/fragmentation_dialog.h"
#include "editors/mechanisms/tests/model_objects_in_place.h"
#include "editors/mechanisms/friedman_width_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "editors/mechanisms/target_optimization_dialog.h"
#include "editors/mechanisms/tests/differential_dialog_opener.h"
#include "foundation/document_range.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/nucleus.h"
#include "foundation/user_cross_sections.h"
#include "settings/program_paths.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"

namespace zefa::ui {
namespace {

class ModelControlRoundTripTest : public testing::ControlRoundTripTest {
 protected:
  void SetUp() override {
    ControlRoundTripTest::SetUp();
    models_.emplace();
    gCrossSectionFolder = (folder_ / "CrossSections").string();
    std::filesystem::create_directories(gCrossSectionFolder);
    KeepBaseline(true);
  }
  void TearDown() override {
    models_.reset();
    ControlRoundTripTest::TearDown();
  }

  // Each page of the dialog `open` shows (one for a dialog without pages), walked in turn.
  // `accepted`: the ranges OK takes of the fields that take more (see acceptedRanges_).
  void WalkPages(const std::string& what, const std::function<void()>& open, const Prepare& prepare = {},
                 const std::map<std::string, QuantityRange>& accepted = {}) {
    acceptedRanges_ = accepted;
    int pages = 1;
    testing_support::WhenModalShows<Dialog>([&pages](Dialog& dialog) {
      if (auto* tabs = dialog.findChild<QTabWidget*>()) pages = tabs->count();
      ClickControlCancel(dialog);
    });
    open();
    for (int page = 0; page < pages; ++page)
      WalkFieldsTogether(
          pages > 1 ? what + " page " + std::to_string(page + 1) : what, open,
          [page, &prepare](Dialog& dialog) {
            if (auto* tabs = dialog.findChild<QTabWidget*>()) tabs->setCurrentIndex(page);
            if (prepare) prepare(dialog);
          });
  }
  static void ClickControlCancel(Dialog& dialog) { testing_support::ClickControl(dialog, kIdCancel); }

  // The user cross section of the beam's nucleus typed into `cell` of the dialog `open` shows and
  // taken by `button`: at each end `range` takes, one step inside and with more digits than the
  // files print, it reopens equal to the value typed; past the upper end it is not stored.
  void WalkUserCrossSection(const std::string& what, const std::function<void()>& open, int cell, int button,
                            const QuantityRange& range) {
    takeButton_ = button;
    ++controls_;
    std::vector<double> values = testing::EndValues(DocumentRange(range));
    values.push_back(1.23456789);
    for (const double value : values) {
      const std::string named = what + " = " + testing::Typed(value);
      ExpectTaken(named, open, {}, {{cell, value}});
      EXPECT_EQ(gUserCrossSections->FindCrossSection(calcium_, gOptions->MainMechanism), value) << named;
      gAbortCalculation = 0;
    }
    const double past = 2 * DocumentRange(range).hi;
    TypedAndTaken(open, {}, {{cell, past}});
    gAbortCalculation = 0;
    EXPECT_NE(gUserCrossSections->FindCrossSection(calcium_, gOptions->MainMechanism), past) << what;
    ExpectRoundTrip(what + " = " + testing::Typed(past));
    takeButton_ = kIdOk;
  }

  std::optional<testing::ModelObjectsInPlace> models_;
  Celement sulfur_{16, 26};
  Celement calcium_{20, 28};  // the beam's: the cross-section value dialog computes no model for it
  testing::SavedValues<std::string> savedCrossSectionFolder_{gCrossSectionFolder};
};

TEST_F(ModelControlRoundTripTest, ProductionAndFragmentationDialogs) {
  WalkPages("production mechanism", [] { TMechanismDlg(nullptr).Execute(); });
  WalkPages("fragmentation", [] { TFragmentationDlg(nullptr).Execute(); });
  WalkPages("target optimisation", [] { TOptTargetDlg(nullptr).Execute(); });
  WalkPages("Friedman width", [] { TFriedmanDlg(nullptr).Execute(); });
  WalkPages("charge-state suppression", [] { TChargeStatesSuppressionDlg(nullptr).Execute(); }, {},
            {{"Coefficient 1", kSuppressionProbabilityRange},
             {"Coefficient 2", kSuppressionProbabilityRange},
             {"Coefficient 3", kSuppressionProbabilityRange},
             {"Coefficient 4", kSuppressionProbabilityRange}});
  WalkPages("convolution", [] { TConvolutionDlg(nullptr).Execute(); });
  Report("production and fragmentation dialogs");
}

TEST_F(ModelControlRoundTripTest, EvaporationAndPrefragmentDialogs) {
  WalkPages("evaporation AUTO", [] { TApfAutoDlg(nullptr, 42).Execute(); });
  WalkPages("prefragment excitation", [this] { TApfExDlg(nullptr, sulfur_, 10, nullptr).Execute(); });
  {
    // The fields shown only while thermalization is on.
    testing::SavedValues<FireballSettings> keep(gFireballSettings);
    WalkPages("prefragment excitation, thermalization on", [this] {
      gFireballSettings.thermalization = 1;
      TApfExDlg(nullptr, sulfur_, 10, nullptr).Execute();
    });
  }
  WalkPages("prefragment settings",
            [this] { TApfDlg(nullptr, sulfur_, 10, nullptr, kPrefragmentVariant).Execute(); });
  WalkPages("evaporation settings",
            [this] { TApfDlg(nullptr, sulfur_, 10, nullptr, kEvaporationVariant).Execute(); });
  Report("evaporation and prefragment dialogs");
}

TEST_F(ModelControlRoundTripTest, FissionAndFusionDialogs) {
  WalkPages("Coulomb fission", [] { TMechanismCoulombFissionDlg(nullptr).Execute(); });
  // The upper excitation boundary lies above the lower one: the lower one at the end of its range.
  WalkPages(
      "abrasion-fission", [] { TAbrasionFissionDlg(nullptr).Execute(); },
      [](Dialog& dialog) {
        testing_support::TypeInto(dialog, kAfBoundaryCell,
                                  QString::fromStdString(testing::Typed(kAbrasionFissionBoundaryRange.lo)));
      },
      {{"LOW-MIDDLE boundary", kAbrasionFissionBoundaryRange},
       {"MIDDLE-HIGH boundary", kAbrasionFissionUpperBoundaryRange},
       {"coef for Zb", kStopCoefficientRange},
       {"coef for Nb", kStopCoefficientRange}});
  WalkPages("fission properties", [] { TFissionPropertiesDlg(nullptr).Execute(); }, {},
            {{"N", kFissionShellNeutronRange},
             {"dU", kFissionShellDepthRange},
             {"2C", kFissionShellWidthRange},
             {"f", kFissionFactorRange}});
  WalkPages("fission suppression", [] { TFissionCS_SuppressionDlg(nullptr).Execute(); }, {},
            {{"Suppression to keep in memory", kSuppressionProbabilityRange},
             {"Suppression for TKE plots", kSuppressionProbabilityRange}});
  WalkPages("fission barrier", [this] { TFissionBarrierDlg(nullptr, sulfur_, 10, nullptr).Execute(); });
  WalkPages("fusion residues", [] { TMechanismFusionDlg(nullptr, 0).Execute(); });
  WalkPages("fusion-fission", [] { TMechanismFusionDlg(nullptr, 1).Execute(); });
  Report("fission and fusion dialogs");
}

// A user cross section typed in the cross-section value dialog ("Input new Int CS") and in the
// range-choice dialog ("Input value"), kept inside the document and in its attached file.
TEST_F(ModelControlRoundTripTest, UserCrossSectionsAtTheirEnds) {
  int mechanism = 0;
  for (const bool attached : {false, true}) {
    gUserCrossSections->storeInExperiment = attached ? 0 : 1;
    if (attached) gUserCrossSections->SetFileName("attached.cs", {}, FileNameSource::kUser);
    KeepBaseline(true);
    const std::string where = attached ? " (attached file)" : " (inside)";
    WalkUserCrossSection("cross-section value" + where, [this] { TCSDlg(nullptr, calcium_).Execute(); },
                         kCsValueCell, kCsValueInput, kUserCrossSectionRange);
    WalkUserCrossSection("range choice" + where,
                         [this, &mechanism] {
                           mechanism = gOptions->MainMechanism;
                           TLastZDlg(nullptr, calcium_, &mechanism).Execute();
                         },
                         kRangeCrossSectionCell, kRangeInputValue, {0, kInfinite, false, true, "mb"});
  }
  Report("user cross-section dialogs");
}

// The cross-section file dialog: a file loaded whose cross sections and errors lie at the ends of
// their range, past them, negative, or a mechanism tag in the error's place (the lines past the
// range are not taken), kept inside the document; and each of its option controls switched.
TEST_F(ModelControlRoundTripTest, CrossSectionFileDialog) {
  const auto open = [] { TCSfileDlg(nullptr).Execute(); };
  std::ofstream(std::filesystem::path(gCrossSectionFolder) / "ends.cs")
      << "! ends\n20 28 0 R0\n20 27 1e+20 1e+20 R0\n20 26 1.23456789 -1 R0\n20 25 2e+20 R0\n20 24 1 2e+20 R0\n";
  ++controls_;
  user_.Dialogs().QueueFileName((std::filesystem::path(gCrossSectionFolder) / "ends.cs").string());
  EXPECT_TRUE(WithModal(open, std::function<void(Dialog&)>([](Dialog& dialog) {
    testing_support::ClickControl(dialog, kCsFileBrowse);
    testing_support::ClickControl(dialog, kCsFileLoad);
  })));
  ExpectRoundTrip("cross-section file at its ends");
  const CSfile& store = *gUserCrossSections;
  EXPECT_EQ(store.Count(), 3);
  struct Entry {
    int N;
    double crossSection, error;
  };
  for (const Entry& e : {Entry{28, 0, 0}, Entry{27, 1e20, 1e20}, Entry{26, 1.23456789, 0}}) {
    EXPECT_EQ(store.FindCrossSection(Celement(20, e.N), kProjectileFragmentation), e.crossSection) << e.N;
    EXPECT_EQ(store.FindError(Celement(20, e.N), kProjectileFragmentation), e.error) << e.N;
  }
  for (const int id : {kCsFileAppend, kCsFileOverwrite, kCsFileAttached, kCsFileInside, kCsFileShowInPlots, kCsFileChi2}) {
    ++controls_;
    Restore();
    EXPECT_TRUE(WithModal(open, std::function<void(Dialog&)>([id](Dialog& dialog) {
      testing_support::ClickControl(dialog, id);
    }))) << id;
    ExpectRoundTrip("cross-section file option " + std::to_string(id));
  }
  Report("cross-section file dialog");
}

// The differential cross-section dialog, opened from the cross-section value dialog for the
// two-body reaction of the beam's nucleus with a table loaded: the excitation energies of both
// products at the ends of their range, and with more digits than the document printed, reopen
// equal; a table whose integral lies past the range of a user cross section is not attached.
TEST_F(ModelControlRoundTripTest, DifferentialCrossSectionDialog) {
  const std::filesystem::path folder(gCrossSectionFolder);
  std::ofstream(folder / "flat.txt") << "! flat\n0 1\n180 1\n";
  std::ofstream(folder / "huge.txt") << "! huge\n0 1e20\n180 1e20\n";
  std::string table = "flat.txt";
  const auto open = [this] { testing::OpenDifferentialDialog(calcium_); };
  const Prepare load = [this, &folder, &table](Dialog& dialog) {
    user_.Dialogs().QueueFileName((folder / table).string());
    testing_support::ClickControl(dialog, kDifLoad);
  };
  WalkFields("differential cross section", open, load);
  constexpr double kManyDigits = 1.23456789;
  ExpectTaken("differential cross section excitations = " + testing::Typed(kManyDigits), open, load,
              {{kDifFragmentExcitation, kManyDigits}, {kDifResidueExcitation, kManyDigits}});
  const DifCcross* differential = gUserCrossSections->FindDifferential(calcium_, kTwoBodyReaction);
  ASSERT_NE(differential, nullptr);
  EXPECT_EQ(differential->GetExLow(), kManyDigits);
  EXPECT_EQ(differential->GetExHigh(), kManyDigits);
  table = "huge.txt";
  ExpectTaken("differential cross section of 4 pi 1e20 mb", open, load, {});
  EXPECT_EQ(gUserCrossSections->FindDifferential(calcium_, kTwoBodyReaction), nullptr);
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_NE(user_.Channel().Messages().back().text.find("not attached"), std::string::npos);
  Report("differential cross-section dialog");
}

TEST_F(ModelControlRoundTripTest, ProductionInMatterDialogs) {
  WalkPages("production in matter", [] { TSecondaryTargetDlg(nullptr).Execute(); });
  WalkPages("secondary reactions", [] { TSecReactDlg(nullptr).Execute(); }, {},
            {{"Top delta Z", kNonNegativeCountRange},
             {"Top delta N", kNonNegativeCountRange},
             {"Bottom delta Z", kNonNegativeCountRange},
             {"Bottom delta N", kNonNegativeCountRange},
             {"Diagonal count", kNonNegativeCountRange}});
  Report("production in matter dialogs");
}

}  // namespace
}  // namespace zefa::ui
