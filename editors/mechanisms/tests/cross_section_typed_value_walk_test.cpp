// The typed-value walk (editors/blocks/tests/typed_value_walk_fixture.h) over the
// user cross-section dialogs and the charge-state combination dialogs. The
// cross-section value dialog and the range choice take a cross section through
// their input button, not OK; the differential cross-section dialog is opened
// from the value dialog for the two-body reaction with a table loaded. The
// document keeps every digit of a user cross section and of the excitations of
// a differential one: these come back exactly (the user cross sections inside
// the document and in its attached file). The cross-section file, CSEV file and
// combination dialogs have nothing to type but files and a nucleus of the chart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "editors/blocks/tests/typed_value_walk_fixture.h"
#include "editors/fission/cross_section_file_dialog.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "editors/fission/csev_file_dialog.h"
#include "editors/fission/differential_cross_section_dialog.h"
#include "editors/fission/range_dialogs.h"
#include "editors/mechanisms/charge_combination_dialogs.h"
#include "editors/mechanisms/tests/differential_dialog_opener.h"
#include "foundation/document_range.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/nucleus.h"
#include "foundation/user_cross_sections.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"

namespace zefa::ui {
namespace {

// Small magnitudes and many digits near the upper ends; near the lower ends found nothing more.
constexpr std::initializer_list<int> kCrossSectionPasses = {testing::kSmallMagnitude, testing::kNearUpperEnd};

class CrossSectionTypedValueWalkTest : public testing::TypedValueWalkTest {
 protected:
  void SetUp() override {
    TypedValueWalkTest::SetUp();
    savedSelected_ = gSelectedNucleus;
    gSelectedNucleus = gSettingNucleus;
    gCrossSectionFolder = (folder_ / "CrossSections").string();
    std::filesystem::create_directories(gCrossSectionFolder);
    std::ofstream(std::filesystem::path(gCrossSectionFolder) / kTableName) << "! flat\n0 1\n180 1\n";
  }
  void TearDown() override {
    gUserCrossSections->storeInExperiment = 1;
    gUserCrossSections->SetFileName({});
    gSelectedNucleus = savedSelected_;
    TypedValueWalkTest::TearDown();
  }

  // The store's attached file lies beside the document: the baseline's goes back with it.
  void StartFromBaseline() override {
    if (attachedBaseline_) std::ofstream(gUserCrossSections->GetFilePath(true)) << *attachedBaseline_;
    TypedValueWalkTest::StartFromBaseline();
  }
  void KeepAttachedBaseline() {
    ASSERT_GE(gUserCrossSections->Write(), 0);
    std::ifstream file(gUserCrossSections->GetFilePath(true));
    attachedBaseline_.emplace(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  static std::optional<double> Stored(const Celement& nucleus, int mechanism) {
    const double value = gUserCrossSections->FindCrossSection(nucleus, mechanism);
    return value == -777 ? std::nullopt : std::optional<double>(value);
  }

  // The value dialog on the beam's nucleus (no model computed for it), its cell taken by "Input".
  WalkedDialog ValueDialog() {
    return {"cross-section value", [this] { TCSDlg(nullptr, calcium_).Execute(); }, {}, kCsValueInput,
            [this](int) { return Stored(calcium_, gOptions->MainMechanism); }};
  }

  // The differential dialog of the two-body reaction, a table loaded unless one is attached.
  WalkedDialog DifferentialDialog() {
    const auto open = [this] { testing::OpenDifferentialDialog(calcium_); };
    const Prepare load = [this](Dialog& dialog) {
      if (dialog.Text(kDifIntegral) != " ") return;
      user_.Dialogs().QueueFileName((std::filesystem::path(gCrossSectionFolder) / kTableName).string());
      testing_support::ClickControl(dialog, kDifLoad);
    };
    const auto kept = [this](int id) -> std::optional<double> {
      const DifCcross* differential = gUserCrossSections->FindDifferential(calcium_, kTwoBodyReaction);
      if (differential == nullptr) return std::nullopt;
      return id == kDifFragmentExcitation ? differential->GetExLow() : differential->GetExHigh();
    };
    return {"differential cross section", open, load, kIdOk, kept};
  }

  // The range choice's "Input value" (its cell is not a checked field, so the walk does not type
  // into it by itself): a value of each kind and one near the document's bound, each for a nucleus
  // of its own, in one round; each reopens exactly.
  void WalkRangeChoice(const std::string& where) {
    const QuantityRange range = DocumentRange({0, kInfinite, false, true, "mb"});
    std::vector<double> values;
    for (const int kind : {testing::kNearLowerEnd, testing::kSmallMagnitude, testing::kManyDigits,
                           testing::kNearUpperEnd})
      values.push_back(testing::AwkwardValue(range, kind));
    values.push_back(range.hi * (1 - 1.23456789012e-4));
    std::vector<std::pair<Celement, double>> typed;
    StartFromBaseline();
    for (const double awkward : values) {
      const Celement nucleus(20, 28 - static_cast<int>(typed.size()));
      int mechanism = gOptions->MainMechanism;
      testing_support::WhenModalShows<Dialog>([&](Dialog& dialog) {
        auto* cell = testing_support::FindControl<QLineEdit>(dialog, kRangeCrossSectionCell);
        const double value = testing::FittingTheCell(awkward, cell->maxLength(), range);
        cell->selectAll();
        cell->insert(QString::fromStdString(testing::Typed(value)));  // pasted
        testing_support::ClickControl(dialog, kRangeInputValue);
        EXPECT_FALSE(dialog.isVisible()) << "range choice" << where << " refused " << testing::Typed(value);
        typed.emplace_back(nucleus, value);
      });
      TLastZDlg(nullptr, nucleus, &mechanism).Execute();
      gAbortCalculation = 0;
    }
    ++controls_;
    ASSERT_EQ(SavedAndReopened(), "") << "range choice" << where;
    for (const auto& [nucleus, value] : typed)
      EXPECT_EQ(Stored(nucleus, gOptions->MainMechanism), value)
          << "range choice" << where << " " << testing::Typed(value);
  }

  // A table and an attached file named with blanks, commas, ';', '=' and '%'.
  static constexpr const char* kTableName = "a,b; c=d %e flat.txt";
  static constexpr const char* kAttachedName = "a,b; c=d %e attached.cs";
  Creglage* savedSelected_ = nullptr;
  std::optional<std::string> attachedBaseline_;
  Celement calcium_{20, 28};
  testing::SavedValues<std::string> savedCrossSectionFolder_{gCrossSectionFolder};
};

// The value and differential dialogs, the store inside the document.
TEST_F(CrossSectionTypedValueWalkTest, ValueAndDifferentialDialogs) {
  gUserCrossSections->storeInExperiment = 1;
  KeepBaseline(true);
  WalkTypedValues({ValueDialog(), DifferentialDialog()}, kCrossSectionPasses);
  const DifCcross* differential = gUserCrossSections->FindDifferential(calcium_, kTwoBodyReaction);
  ASSERT_NE(differential, nullptr);
  EXPECT_EQ(differential->GetFileName(), kTableName);
  ExpectEveryControlReached();
  Report("cross-section value and differential dialogs");
}

// The range choice with the store inside the document, then in its attached file (which the
// value dialog's "Input" fills through the same store).
TEST_F(CrossSectionTypedValueWalkTest, RangeChoiceInsideAndInTheAttachedFile) {
  gUserCrossSections->storeInExperiment = 1;
  KeepBaseline(true);
  WalkRangeChoice(" (inside)");
  Restore();
  gUserCrossSections->storeInExperiment = 0;
  gUserCrossSections->SetFileName(kAttachedName, {}, FileNameSource::kUser);
  KeepAttachedBaseline();
  KeepBaseline(true);
  WalkRangeChoice(" (attached file)");
  EXPECT_EQ(gUserCrossSections->GetFileName(), kAttachedName);
  Report("range choice");
}

// The cross-section file and CSEV file dialogs take files and options, the combination dialogs a
// nucleus of the chart (and buttons): the walk must find no other control to type into.
TEST_F(CrossSectionTypedValueWalkTest, DialogsOfFilesAndChargeStateCombinations) {
  KeepBaseline(true);
  InitialSetStatistics statistics;
  Creglage current(*gSettingNucleus), best(*gSettingNucleus);
  int state = 0;
  const auto combination = [] {
    TCN2chargeDlg(nullptr, *gSelectedNucleus, "Optimum charge state combination", 0, nullptr).Execute();
  };
  WalkTypedValues({{"cross-section file", [] { TCSfileDlg(nullptr).Execute(); }, {}},
                   {"CSEV file", [&statistics] { TEvapCalcFileDlg(nullptr, statistics).Execute(); }, {}},
                   {"optimum charge states", combination, {}},
                   {"charge-state results",
                    [&] { TOptChargeShowResultsDlg(nullptr, current, best, state, 1.0, 1.0).Execute(); }, {}}},
                  {testing::kNearUpperEnd});
  for (const auto& [what, ids] : typable_) EXPECT_TRUE(ids.empty()) << what << ": " << ids.size() << " controls";
  Report("cross-section file, CSEV file and charge-state combination dialogs");
}

}  // namespace
}  // namespace zefa::ui
