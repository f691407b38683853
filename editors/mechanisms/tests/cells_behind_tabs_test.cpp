// Checked cells on a tab page not in front: OK checks them as it checks the cells shown, names
// the field, brings its page to the front and stores nothing typed there.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string>

#include "editors/mechanisms/fragmentation_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/tests/momentum_dialog_fixture.h"
#include "foundation/mass_model.h"
#include "matter/charge_state_settings.h"
#include "reactions/fragmentation_parametrisations.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class CellsBehindTabsTest : public testing::MomentumDialogTest {
 protected:
  void SetUp() override {
    MomentumDialogTest::SetUp();
    savedSelected_ = gSelectedNucleus;
    gSelectedNucleus = &setting_;
    savedMasses_ = gMassModel;
    gMassModel = &masses_;
    savedLeon_ = gLeonCoefficients;
    savedEpax_ = gEpaxUserCoefficients;
  }
  void TearDown() override {
    gEpaxUserCoefficients = savedEpax_;
    gLeonCoefficients = savedLeon_;
    gMassModel = savedMasses_;
    gSelectedNucleus = savedSelected_;
    MomentumDialogTest::TearDown();
  }

  testing_support::ScriptedUser user_;

 private:
  s_mass masses_{0, 0, 2};
  s_mass* savedMasses_ = nullptr;
  Creglage* savedSelected_ = nullptr;
  LeonCoefficients savedLeon_;
  EpaxUserCoefficients savedEpax_;
};

// The index of the page of tabs that holds widget.
int PageHolding(const QTabWidget& tabs, const QWidget& widget) {
  for (int page = 0; page < tabs.count(); ++page)
    if (tabs.widget(page)->isAncestorOf(&widget)) return page;
  return -1;
}

// A cell that applies as it is typed kept the last number of the range ("15" of "150") and one
// read at OK took what it held: OK passed both while their page was behind.
TEST_F(CellsBehindTabsTest, OkRefusesACellOutOfItsRangeOnAPageBehind) {
  const auto mechanism = [](int chargeMethod) {
    return [chargeMethod]() -> std::unique_ptr<Dialog> {
      gOptions->ChargeStateMethod = chargeMethod;
      return std::make_unique<TMechanismDlg>(nullptr);
    };
  };
  const auto fragmentation = [](int crossSectionMethod) {
    return [crossSectionMethod]() -> std::unique_ptr<Dialog> {
      gOptions->CrossSectionMethod = crossSectionMethod;
      return std::make_unique<TFragmentationDlg>(nullptr);
    };
  };
  const struct {
    const char* field;
    std::function<std::unique_ptr<Dialog>()> open;
    int cell;
    const char* typed;
    std::function<double()> stored;
  } cases[] = {
      {"Minimum Z of Global", mechanism(3), kGlobalMinZ, "500", [] { return gOptions->MinZGlobal; }},
      {"Leon width", mechanism(1), kLeonWidth, "50", [] { return gLeonCoefficients.width; }},
      {"alpha", fragmentation(0), kAsymmetryCell, "150", [] { return gOptions->MomentumAsymmetry; }},
      {"U_norm", fragmentation(3), kEpaxCellFirst, "1.2x", [] { return gEpaxUserCoefficients.Norm; }},
  };
  for (const auto& c : cases) {
    user_.Channel().Clear();
    const double before = c.stored();
    const std::unique_ptr<Dialog> dialog = c.open();
    dialog->show();
    auto* tabs = dialog->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr) << c.field;
    const int page = PageHolding(*tabs, *FindControl<QLineEdit>(*dialog, c.cell));
    ASSERT_GE(page, 0) << c.field;
    tabs->setCurrentIndex(page);
    TypeInto(*dialog, c.cell, c.typed);
    tabs->setCurrentIndex(page == 0 ? 1 : 0);
    ClickControl(*dialog, kIdOk);
    EXPECT_TRUE(dialog->isVisible()) << c.field;
    ASSERT_EQ(user_.Channel().Messages().size(), 1u) << c.field;
    const std::string& told = user_.Channel().Messages()[0].text;
    EXPECT_TRUE(told.starts_with(std::string(c.field) + " must be a ")) << told;
    EXPECT_NE(told.find(std::string("\"") + c.typed + "\" was typed"), std::string::npos) << told;
    EXPECT_EQ(tabs->currentIndex(), page) << c.field << ": its page brought to the front";
    ClickControl(*dialog, kIdCancel);
    EXPECT_EQ(c.stored(), before) << c.field;
  }
}

}  // namespace
}  // namespace zefa::ui
