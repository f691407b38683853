// Holds of the work that workers go on with: the outermost hold of the work's own thread
// settles it, every work before any learns of the hold, a hold on another thread leaves it
// alone, and the functions that replace the masses and the nuclide states hold it before
// their first write.

#include "foundation/background_work.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/chart_tables.h"
#include "foundation/mass_model.h"
#include "foundation/nucleus.h"
#include "foundation/tests/mass_model_fixture.h"

namespace zefa {
namespace {

// Counts its settlings and what the masses' change count was at each.
class CountedWork final : public BackgroundWork {
 public:
  void Settle() override {
    ++settled;
    changesSeen = MassTableChanges();
  }
  int settled = 0;
  unsigned changesSeen = 0;
};

TEST(BackgroundWorkTest, TheOutermostHoldOfItsThreadSettlesTheWork) {
  CountedWork work;
  {
    const BackgroundWorkHold outer;
    const BackgroundWorkHold inner;
    EXPECT_TRUE(BackgroundWorkHeld());
    EXPECT_EQ(work.settled, 1);
  }
  EXPECT_FALSE(BackgroundWorkHeld());
  std::thread([] {
    const BackgroundWorkHold elsewhere;
    EXPECT_TRUE(BackgroundWorkHeld());
  }).join();
  EXPECT_EQ(work.settled, 1);
  EXPECT_FALSE(BackgroundWorkHeld());
}

// Logs its settling and the beginning of a hold.
class LoggedWork final : public BackgroundWork {
 public:
  LoggedWork(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Settle() override { log_.push_back("settle " + name_); }
  void HoldBegins() override { log_.push_back("hold " + name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// A work that reads what another writes when a hold begins (a record set's stamp, its workers'
// cells) finds every work settled, whatever the order they registered in.
TEST(BackgroundWorkTest, EveryWorkSettlesBeforeAnyLearnsOfTheHold) {
  std::vector<std::string> log;
  const LoggedWork reader(log, "reader");
  const LoggedWork writer(log, "writer");
  { const BackgroundWorkHold hold; }
  EXPECT_EQ(log, (std::vector<std::string>{"settle reader", "settle writer", "hold reader", "hold writer"}));
  log.clear();
  SettleBackgroundWork();  // no hold begins
  EXPECT_EQ(log, (std::vector<std::string>{"settle reader", "settle writer"}));
}

TEST(BackgroundWorkTest, TablesAreReplacedOnlyUnderAHold) {
  const testing::FormulaMasses masses;
  AllocateChartTables();
  const struct {
    const char* what;
    std::function<void()> replace;
  } cases[] = {
      {"database masses", [] { gMassModel->LoadDatabaseMasses(); }},
      {"working masses", [] { gMassModel->Rebuild(); }},
      {"nuclide state", [] { SetNuclideState(Celement(16, 26), kStateStable); }},
  };
  for (const auto& c : cases) {
    CountedWork work;
    const unsigned before = MassTableChanges();
    c.replace();
    EXPECT_EQ(work.settled, 1) << c.what;
    EXPECT_EQ(work.changesSeen, before) << c.what;  // before the first write
  }
}

}  // namespace
}  // namespace zefa
