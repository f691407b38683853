// The plain launchers: bound only for registered dialogs, which open on the
// chosen nucleus.

#include "app/dialog_launchers.h"

#include <gtest/gtest.h>

#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

constexpr int kUserCrossSections = 18854;
constexpr int kUserCrossSectionsDialog = 1017;
constexpr int kIsotopes = 18855;

TEST(DialogLaunchers, OnlyRegisteredDialogsGetTheirCommand) {
  DefaultExperiment experiment(1);
  gSelectedNucleus->SetZNQ(16, 26, -1);
  std::vector<int> opened;
  RegisterDialog(kUserCrossSectionsDialog, [&opened](QWidget*, Creglage& nucleus) {
    opened.push_back(nucleus.GetZNCode());
    return kIdOk;
  });
  CommandTarget target;
  BindDialogLaunchers(target, nullptr);
  EXPECT_FALSE(target.HasCommand(kIsotopes));
  EXPECT_TRUE(target.Command(kUserCrossSections));
  RegisterDialog(kUserCrossSectionsDialog, {});
  EXPECT_EQ(opened, std::vector<int>{16026});
}

}  // namespace
}  // namespace zefa::ui
