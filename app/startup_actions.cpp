/*
 * Carries out the start-up actions by handing each to the main window, the application object or a
 * program-wide function. The class holds only a reference to the window, so that window must
 * outlive it. Results pass through program-wide objects, which makes the order of calls the
 * caller's concern: gStartFile, for example, must be set before OpenDocument or
 * ShowRayTracingResults runs.
 */
#include "app/startup_actions.h"

#include <algorithm>
#include <cstdio>

#include "app/about_box.h"
#include "app/app.h"
#include "app/main_window.h"
#include "app/new_version_dialog.h"
#include "engine/program_databases.h"
#include "app/start_mode.h"
#include "foundation/chart_tables.h"
#include "foundation/ionization.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/random.h"
#include "foundation/sounds.h"
#include "platform/system/user_channel.h"
#include "platform/ui/printer.h"
#include "settings/calendar_date.h"
#include "settings/isomer_list.h"
#include "settings/option_groups.h"
#include "documents/options_file.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/secondary_target_options.h"
#include "settings/startup_paths.h"
#include "documents/startup_stages.h"
#include "tools/dialogs/moter_plot_dialog.h"

namespace zefa {

namespace {

constexpr unsigned kNewVersionOptionGroup = 10;

}  // namespace

void ProgramStartupActions::OfferPackageFiles() { window_.OfferPackageFiles(); }

// Opening for reading is the whole test; the contents are not looked at, so an empty or damaged
// table still counts as readable.
bool ProgramStartupActions::ChartTableReadable() {
  std::FILE* file = std::fopen(NuclideStateTablePath().c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

void ProgramStartupActions::CopyPackageFiles() { zefa::CopyPackageFiles(false); }

void ProgramStartupActions::ShowAboutBox() { ZEFAabout(window_.window(), VersionText(), RevisionText()); }

void ProgramStartupActions::UpdateTitle() { window_.UpdateTitle(); }

// The zefa:: prefix is needed here and in the similar methods below: without it the name would
// find the member itself, and the call would recurse.
int ProgramStartupActions::LoadNuclideTables() { return zefa::LoadNuclideTables(); }

int ProgramStartupActions::OpenNuclideDatabase() { return zefa::OpenNuclideDatabase(); }

void ProgramStartupActions::LoadProgramSettings() { zefa::LoadProgramSettings(); }

// The model is rebuilt after the database masses are in, so that it takes them into account.
void ProgramStartupActions::LoadDatabaseMasses() {
  gMassModel->LoadDatabaseMasses();
  gMassModel->Rebuild();
}

void ProgramStartupActions::CreateIonizationTable() { gIonization = new s_ionization(); }

void ProgramStartupActions::LoadOptionsAndStoppingTables() { zefa::LoadOptionsAndStoppingTables(); }

void ProgramStartupActions::OpenIsomerDatabase() { zefa::OpenIsomerDatabase(); }

void ProgramStartupActions::CreateExcitationModels() { zefa::CreateExcitationModels(); }

void ProgramStartupActions::CreateSecondaryDistributions() { zefa::CreateSecondaryDistributions(true); }

void ProgramStartupActions::CreateSwitchLabels() { zefa::CreateSwitchLabels(); }

void ProgramStartupActions::ReadIsomerList() { zefa::ReadIsomerList(); }

void ProgramStartupActions::SeedRandomFromClock() { zefa::SeedRandomFromClock(); }

void ProgramStartupActions::CreateViews() { window_.CreateViews(); }

void ProgramStartupActions::CmOptionsLoad() { window_.CmOptionsLoad(); }

void ProgramStartupActions::CmConfigurationLoad() { window_.CmConfigurationLoad(); }

void ProgramStartupActions::CreateOptionalViews() { window_.CreateOptionalViews(); }

void ProgramStartupActions::PlayWelcomeSound() { PlaySoundFile("welcome.wav"); }

// The about box shown during start-up is ended only once the main window has been shown.
void ProgramStartupActions::ShowMainWindow() {
  window_.window()->showMaximized();
  EndStartupAboutBox();
}

bool ProgramStartupActions::NewVersionCheckDue() { return zefa::NewVersionCheckDue(); }

// The next date is fixed and written to the options file before the dialog opens, so the check
// stays postponed however the user leaves the dialog.
void ProgramStartupActions::ScheduleNewVersionCheck() {
  CalendarDate date = Today();
  // The clamp keeps a periodicity outside the table from reading past it: -1 uses the first
  // period, and a value that is too large uses the last.
  AddDays(date, gCheckPeriodDays[std::clamp(gCheckPeriodicity, 0, kCheckPeriodCount - 1)], true);
  gCheckingDate = FormatDate(date);
  // The group is marked before the write, so that the file written next can take the new date.
  MarkOptionGroupChanged(kNewVersionOptionGroup);
  WriteOptionsFile("", false);
  ui::OpenNewVersionDialog(window_.window(), true);
}

void ProgramStartupActions::ResetCalculation() { window_.ResetCalculation(); }

void ProgramStartupActions::RebuildPlotMenu() { window_.RebuildPlotMenu(); }

// The false result of a refused document goes back to the start-up sequence, which decides what
// follows.
bool ProgramStartupActions::OpenDocument() { return window_.Documents().OpenDocument(gStartFile); }

void ProgramStartupActions::LoadConfiguration() { window_.LoadConfiguration(); }

void ProgramStartupActions::SetSecondaryTargetRangeToBeam() {
  gSecondaryTargetOptions.ResetSecondRectangle();
}

// The mechanism is set first, so that the distribution info shown afterwards is current. Without
// an application object only the display is skipped.
void ProgramStartupActions::SetMainMechanismActive() {
  zefa::SetMainMechanismActive();
  if (TApp* app = TheApp()) app->ShowDistributionInfo();
}

// Any mode other than kStartRayTraces is treated as intersections, so callers should pass only the
// two ray-tracing modes. The file name is stored in the matching global before the dialog opens,
// ready for the dialog to use.
void ProgramStartupActions::ShowRayTracingResults(int mode) {
  const bool traces = mode == kStartRayTraces;
  (traces ? gMoterTraceFile : gMoterIntersectionFile) = gStartFile;
  ui::OpenMoterPlotDialog(window_.window(), traces ? ui::kMoterTraceStart : ui::kMoterIntersectionStart);
}

// The orientation is set after the printer has been created; without an application object neither
// happens.
void ProgramStartupActions::CreatePrinter() {
  if (TApp* app = TheApp()) {
    app->CreatePrinter();
    app->SetPrinterOrientation(ui::kLandscape);
  }
}

}  // namespace zefa
