// The main road through the menus: the program starts on its default
// experiment, tunes the separator for 42S and calculates the area of nuclei
// around it through the choose-nucleus dialogs; the rates are those of the
// rate driver run on the same nuclei by hand. With ZEFA_PICTURE_DIR set, the
// main window at the end of the road is saved there as main-window.png (the
// picture of the README, made by docs/make_picture.sh).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <cstdlib>
#include <map>
#include <string>

#include "app/calculation_commands.h"
#include "app/frame.h"
#include "app/status_bar.h"
#include "app/tests/program_fixture.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// Accepts the next choose-nucleus dialog: as it opens (on the setting
// fragment), or with the nucleus typed; then runs `next` for the dialog after it.
void AnswerChooser(int Z, int A, std::function<void()> next = {}) {
  WhenModalShows<ui::TCNSDlg>([Z, A, next](ui::TCNSDlg& dialog) {
    if (Z > 0) {
      TypeInto(dialog, ui::kProtonEdit, QString::number(Z));
      TypeInto(dialog, ui::kMassEdit, QString::number(A));
    }
    if (next) next();
    ClickControl(dialog, kIdOk);
  });
}

std::map<int, double> RegisteredRates() {
  std::map<int, double> rates;
  for (int i = 0; i <= gLastResultIndex; ++i) rates[gResults[i]->GetZNCode()] = gResults[i]->GetResult(0);
  return rates;
}

class MainRoadTest : public ProgramTest {};

TEST_F(MainRoadTest, TheDefaultExperimentIsTunedAndAnAreaAround42SIsCalculatedFromTheMenu) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(gSettingNucleus->GetZNCode(), 16026);
  EXPECT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  EXPECT_TRUE(Window().Calculations().TuneDone());

  AnswerChooser(0, 0, [] { AnswerChooser(15, 40); });
  EXPECT_TRUE(Window().Command(kCmTransmissionArea));
  const std::map<int, double> fromMenu = RegisteredRates();
  ASSERT_FALSE(fromMenu.empty());
  EXPECT_EQ(gPreviousAreaUpper.GetZNCode(), 16026);
  EXPECT_EQ(gPreviousAreaLower.GetZNCode(), 15025);
  QCoreApplication::processEvents();
  EXPECT_NE(App().Frame()->GetStatusBar().GadgetText(StatusBar::kCalcCount).toStdString().find(
                std::to_string(gLastResultIndex + 1)),
            std::string::npos);
  EXPECT_GT(fromMenu.at(16026), 0);

  ClearResults();
  for (int Z = 16; Z >= 15; --Z)
    for (int N = 26; N >= 25; --N) {
      gSelectedNucleus->SetZNQ(Z, N, -1);
      CalculateNucleusRate(1);
    }
  EXPECT_EQ(RegisteredRates(), fromMenu);

  if (const char* folder = std::getenv("ZEFA_PICTURE_DIR")) {
    TFrame& frame = *App().Frame();
    frame.resize(1280, 720);
    frame.show();
    Window().RefreshSetupAndMenus();
    Window().RefreshIsoTable();
    QCoreApplication::processEvents();
    testing_support::Render(frame).save(QString::fromLocal8Bit(folder) + "/main-window.png");
  }
}

}  // namespace
}  // namespace zefa
