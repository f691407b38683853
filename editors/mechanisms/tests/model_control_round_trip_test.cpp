// The checked fields of the model dialogs (production mechanism, fragmentation,
// evaporation and prefragments, charge states, fission, fusion, production in
// matter, secondary reactions, user cross sections), set to each end of the
// range they take and one step inside, saved through the document writer and
// the options writer and opened again through their readers: both open and
// hold the same values. A dialog of pages is walked page by page.

#include <gtest/gtest.h>

#include <QTabWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "deexcitation/af_fissile_region.h"
#include "documents/startup_stages.h"
#include "editors/blocks/tests/control_round_trip_fixture.h"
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
#include "editors/mechanisms/friedman_width_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "editors/mechanisms/target_optimization_dialog.h"
#include "foundation/model_ranges.h"
#include "foundation/nucleus.h"
#include "reactions/fusion_compound.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"

namespace zefa::ui {
namespace {

class ModelControlRoundTripTest : public testing::ControlRoundTripTest {
 protected:
  void SetUp() override {
    ControlRoundTripTest::SetUp();
    savedSelected_ = gSelectedNucleus;
    gSelectedNucleus = gSettingNucleus;
    CreateExcitationModels();
    region_ = std::make_unique<AF_FissileRegion>();
    gAfFissileRegion = region_.get();
    fusion_ = std::make_unique<C_fusion_compound>(*gProjectile, gTargetBlock->Material());
    gFusionCompound = fusion_.get();
    KeepBaseline(true);
  }
  void TearDown() override {
    gFusionCompound = nullptr;
    gAfFissileRegion = nullptr;
    FreeExcitationModels();
    gSelectedNucleus = savedSelected_;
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

  Creglage* savedSelected_ = nullptr;
  std::unique_ptr<AF_FissileRegion> region_;
  std::unique_ptr<C_fusion_compound> fusion_;
  Celement sulfur_{16, 26};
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
