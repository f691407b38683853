// The typed-value walk (editors/blocks/tests/typed_value_walk_fixture.h) over the
// dialogs of the physics models: production mechanism (every page), fragmentation
// (velocity, width and cross-section pages under each of their methods), target
// optimisation, Friedman's width, charge-state suppression, momentum convolution,
// evaporation and prefragment settings, prefragment excitation (with the
// thermalization box ticked, which shows the equilibration time), fission and
// fusion, production in matter and secondary reactions. Controls a method or box
// enables are reached by choosing that method as the user would.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deexcitation/prefragment_excitation.h"
#include "editors/blocks/tests/typed_value_walk_fixture.h"
#include "editors/fission/abrasion_fission_dialog.h"
#include "editors/fission/coulomb_fission_dialog.h"
#include "editors/fission/fission_barrier_dialog.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/fission/fusion_mechanism_dialog.h"
#include "editors/fission/production_in_matter_dialog.h"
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
#include "foundation/model_ranges.h"
#include "foundation/nucleus.h"
#include "foundation/projectile.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"

namespace zefa::ui {
namespace {

// Small magnitudes find the floors a dialog raised values to, the upper ends the digits and
// whole numbers a format or a field cut; a third pass near the lower ends found nothing more.
constexpr std::initializer_list<int> kPasses = {testing::kSmallMagnitude, testing::kNearUpperEnd};

class ModelTypedValueWalkTest : public testing::TypedValueWalkTest {
 protected:
  void SetUp() override {
    TypedValueWalkTest::SetUp();
    models_.emplace();
    KeepBaseline(true);
  }
  void TearDown() override {
    models_.reset();
    TypedValueWalkTest::TearDown();
  }

  // The page `page` of the dialog's tabs shown, then `then`.
  static Prepare OnPage(int page, Prepare then = {}) {
    return [page, then](Dialog& dialog) {
      if (auto* tabs = dialog.findChild<QTabWidget*>()) tabs->setCurrentIndex(page);
      if (then) then(dialog);
    };
  }
  // The radio button or box `id` clicked unless it is checked.
  static Prepare Ticked(int id) {
    return [id](Dialog& dialog) {
      if (!dialog.IsChecked(id)) testing_support::ClickControl(dialog, id);
    };
  }
  // The entry `index` of the combo box `id` chosen.
  static Prepare Chosen(int id, int index) {
    return [id, index](Dialog& dialog) {
      auto* combo = testing_support::FindControl<QComboBox>(dialog, id);
      combo->setCurrentIndex(index);
      emit combo->activated(index);
    };
  }
  static Prepare Both(Prepare first, Prepare second) {
    return [first, second](Dialog& dialog) {
      first(dialog);
      second(dialog);
    };
  }

  // A walked dialog for each page of the dialog `open` shows, under the one name `what`.
  static std::vector<WalkedDialog> EveryPage(const std::string& what, const std::function<void()>& open) {
    int pages = 1;
    testing_support::WhenModalShows<Dialog>([&pages](Dialog& dialog) {
      if (auto* tabs = dialog.findChild<QTabWidget*>()) pages = tabs->count();
      testing_support::ClickControl(dialog, kIdCancel);
    });
    open();
    std::vector<WalkedDialog> walked;
    for (int page = 0; page < pages; ++page) walked.push_back({what, open, OnPage(page)});
    return walked;
  }

  static void Append(std::vector<WalkedDialog>& to, const std::vector<WalkedDialog>& more) {
    to.insert(to.end(), more.begin(), more.end());
  }

  std::optional<testing::ModelObjectsInPlace> models_;
  Celement sulfur_{16, 26};
};

TEST_F(ModelTypedValueWalkTest, ProductionMechanismAndFragmentation) {
  const auto mechanism = [] { TMechanismDlg(nullptr).Execute(); };
  std::vector<WalkedDialog> dialogs = EveryPage("production mechanism", mechanism);
  // Straggling by formula, Leon and Global together, charge states at the energy chosen.
  dialogs.push_back({"production mechanism", mechanism, OnPage(1, Chosen(kEnergyStragglingCombo, 0))});
  dialogs.push_back({"production mechanism", mechanism,
                     OnPage(2, Both(Chosen(kChargeMethodCombo, 4), Ticked(kChargeForEnergyFirst + 2)))});
  const auto fragmentation = [] { TFragmentationDlg(nullptr).Execute(); };
  // The velocity and width methods that write cells of their own (the others write none).
  for (const int method : {kVelocityConstant, kVelocityBorrel, kVelocityRami, kVelocityMorrissey})
    dialogs.push_back({"fragmentation", fragmentation, OnPage(0, Ticked(kVelocityMethodFirst + method))});
  for (const int method : {kWidthGoldhaber, kWidthMorrissey, kWidthConvolution})
    dialogs.push_back({"fragmentation", fragmentation, OnPage(1, Ticked(kWidthMethodFirst + method))});
  dialogs.push_back({"fragmentation", fragmentation, OnPage(2, Chosen(kCrossSectionCombo, 3))});
  Append(dialogs, EveryPage("target optimisation", [] { TOptTargetDlg(nullptr).Execute(); }));
  Append(dialogs, EveryPage("Friedman width", [] { TFriedmanDlg(nullptr).Execute(); }));
  // The coefficient and shift of a variant are written under that variant.
  const auto convolution = [] { TConvolutionDlg(nullptr).Execute(); };
  for (int variant = 0; variant < 3; ++variant)
    dialogs.push_back({"convolution", convolution, Ticked(kConvolutionMethodFirst + variant)});
  WalkTypedValues(dialogs, kPasses);
  // The surface coefficient is shown, never typed.
  ExpectEveryControlReached({{"fragmentation", {kSurfaceCell}}});
  ExpectKnownLostFound();
  Report("production mechanism and fragmentation dialogs");
}

TEST_F(ModelTypedValueWalkTest, EvaporationAndPrefragmentDialogs) {
  std::vector<WalkedDialog> dialogs = EveryPage("evaporation AUTO", [] { TApfAutoDlg(nullptr, 42).Execute(); });
  // The cells of a method are written under that method; the equilibration time shows only
  // while thermalization is on.
  const auto excitation = [this] { TApfExDlg(nullptr, sulfur_, 10, nullptr).Execute(); };
  for (int method = 0; method < 4; ++method)
    dialogs.push_back({"prefragment excitation", excitation, Ticked(kMethodFirst + method)});
  dialogs.push_back({"prefragment excitation", excitation, Ticked(kThermalization)});
  // The odd-even deltas are written with a manual state density other than [A], the tunnelling
  // distance with tunnelling on.
  const Prepare manual = Both(Ticked(kModeManual), Both(Ticked(kStateDensityFirst + 1), Ticked(kTunnelling)));
  for (const int variant : {kPrefragmentVariant, kEvaporationVariant}) {
    const std::string what = variant == kPrefragmentVariant ? "prefragment settings" : "evaporation settings";
    const auto settings = [this, variant] { TApfDlg(nullptr, sulfur_, 10, nullptr, variant).Execute(); };
    const std::vector<WalkedDialog> pages = EveryPage(what, settings);
    Append(dialogs, pages);
    for (int page = 0; page < static_cast<int>(pages.size()); ++page)
      dialogs.push_back({what, settings, OnPage(page, manual)});
  }
  WalkTypedValues(dialogs, kPasses);
  ExpectEveryControlReached();
  ExpectKnownLostFound();
  Report("evaporation and prefragment dialogs");
}

TEST_F(ModelTypedValueWalkTest, FissionFusionChargeSuppressionAndProductionInMatter) {
  const auto coulomb = [] { TMechanismCoulombFissionDlg(nullptr).Execute(); };
  std::vector<WalkedDialog> dialogs = {{"Coulomb fission", coulomb, Ticked(kFisManualRadio)}};
  Append(dialogs, EveryPage("abrasion-fission", [] { TAbrasionFissionDlg(nullptr).Execute(); }));
  // OK refuses with its own message what these take beyond: the boundaries of the abrasion-fission
  // regions and their stop coefficients, the fission-fragment shells and the suppressions (of
  // fission and of charge states), the secondary reactions' counts.
  acceptedRanges_ = {{"LOW-MIDDLE boundary", kAbrasionFissionBoundaryRange},
                     {"MIDDLE-HIGH boundary", kAbrasionFissionUpperBoundaryRange},
                     {"coef for Zb", kStopCoefficientRange},
                     {"coef for Nb", kStopCoefficientRange},
                     {"N", kFissionShellNeutronRange},
                     {"dU", kFissionShellDepthRange},
                     {"2C", kFissionShellWidthRange},
                     {"f", kFissionFactorRange},
                     {"Suppression to keep in memory", kSuppressionProbabilityRange},
                     {"Suppression for TKE plots", kSuppressionProbabilityRange},
                     {"Top delta Z", kNonNegativeCountRange},
                     {"Top delta N", kNonNegativeCountRange},
                     {"Bottom delta Z", kNonNegativeCountRange},
                     {"Bottom delta N", kNonNegativeCountRange},
                     {"Diagonal count", kNonNegativeCountRange},
                     {"Coefficient 1", kSuppressionProbabilityRange},
                     {"Coefficient 2", kSuppressionProbabilityRange},
                     {"Coefficient 3", kSuppressionProbabilityRange},
                     {"Coefficient 4", kSuppressionProbabilityRange}};
  Append(dialogs, EveryPage("fission properties", [] { TFissionPropertiesDlg(nullptr).Execute(); }));
  // f is written with the excitation from the Q value.
  dialogs.push_back({"fission properties", [] { TFissionPropertiesDlg(nullptr).Execute(); }, Ticked(kTxeQValue)});
  Append(dialogs, EveryPage("charge-state suppression", [] { TChargeStatesSuppressionDlg(nullptr).Execute(); }));
  Append(dialogs, EveryPage("fission suppression", [] { TFissionCS_SuppressionDlg(nullptr).Execute(); }));
  Append(dialogs, EveryPage("fission barrier", [this] { TFissionBarrierDlg(nullptr, sulfur_, 10, nullptr).Execute(); }));
  Append(dialogs, EveryPage("fusion residues", [] { TMechanismFusionDlg(nullptr, 0).Execute(); }));
  Append(dialogs, EveryPage("fusion-fission", [] { TMechanismFusionDlg(nullptr, 1).Execute(); }));
  Append(dialogs, EveryPage("production in matter", [] { TSecondaryTargetDlg(nullptr).Execute(); }));
  Append(dialogs, EveryPage("secondary reactions", [] { TSecReactDlg(nullptr).Execute(); }));
  WalkTypedValues(dialogs, kPasses);
  ExpectEveryControlReached();
  ExpectKnownLostFound();
  Report("fission, fusion, charge-suppression and production-in-matter dialogs");
}

}  // namespace
}  // namespace zefa::ui
