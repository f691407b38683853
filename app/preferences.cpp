/*
 * Copies the program's settings into a PreferenceChoices record and stores an edited record back.
 * ApplyPreferences compares old and new values while storing, and from the differences gathers the
 * commands that the caller has to send; it sends none itself. Values whose change needs no refresh
 * are assigned without a comparison. The settings file is written after everything is stored, so
 * it is written even when nothing changed.
 */
#include "app/preferences.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/command_ids.h"
#include "platform/system/user_channel.h"
#include "settings/debug_output.h"
#include "settings/option_groups.h"
#include "settings/point_count.h"
#include "settings/program_ini.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/scheme_options.h"

namespace zefa {

namespace {

constexpr std::size_t kThresholdTextLimit = 15;

// Stores the value; true when it changed.
template <class T>
bool Store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

bool FissionMechanismChosen() { return gOptions->MainMechanism >= 2 && gOptions->MainMechanism <= 7; }

PreferenceChoices CurrentPreferences() {
  const ProgramOptions& o = *gOptions;
  PreferenceChoices c;
  c.workInRoot = gWorkInRoot;
  c.startConfigFile = gDefaultConfigFile;
  c.startOptionsFile = gDefaultOptionsFile;
  c.display1 = o.Display1;
  c.display2 = o.Display2;
  c.animation3D = o.Animation3D;
  c.navigation = o.Navigation;
  c.scheme = gSchemeOptions.show;
  c.sound = o.Sound;
  c.angleTargetStripper = o.AngleTargetStripper;
  c.showTime = o.ShowTime;
  c.aaShowOnce = o.AAShowOnce;
  c.distributionDebug = gDebugOutput;
  c.aaShow = o.AAShow;
  c.checkFiles = o.CheckOptFiles;
  c.showFit = o.ShowFit;
  char text[32];
  // Two significant digits are kept: 1.234e-5 becomes "1.2e-05", and that text is what
  // ApplyPreferences later parses.
  std::snprintf(text, sizeof text, "%6.1e", o.DisplayThreshold);
  c.threshold = text;
  c.crossSectionFitFile = o.CrossSectionFitFile;
  c.cutEdgeEffect = o.CutEdgeEffect;
  // One dialog choice stands for two fields. ApplyPreferences picks the field by the same test, so
  // both places must change together.
  c.brhoChoice = FissionMechanismChosen() ? o.BrhoMaxMeanLeftRight : o.BrhoMaxMean;
  c.primaryBeamScatter = o.PrimaryBeamScatter;
  c.chargeStateMode = o.ChargeStateMode;
  c.simplePoints = PointCountChoice(gSimplePointCount, 128);
  c.chargeStatePoints = PointCountChoice(gChargeStatePointCount, 64);
  c.wedgePoints = PointCountChoice(gWedgePointCount, 64);
  return c;
}

int PointCountChoice(int count, int defaultCount) {
  // The table must stay in ascending order for the first match to be the nearest one: 100 gives
  // 128, and 2000 is past the end and gives the default.
  for (int entry : kPreferencePointCounts)
    if (entry >= count) return entry;
  return defaultCount;
}

double ParseThreshold(std::string_view text) {
  // The view need not end in a null character, which atof requires, hence the copy.
  const std::string cut(text.substr(0, kThresholdTextLimit));
  return std::atof(cut.c_str());
}

std::string NameInFolder(const std::string& path, const std::string& folder) {
  std::string prefix = folder;
  // The closing slash keeps a folder from matching a longer name that starts alike: "/data/cfg"
  // does not match "/data/cfg2/a.txt", while "/Data/cfg/a.txt" gives "a.txt".
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  const auto same = [](char a, char b) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 may
    // be, hence the cast.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  if (path.size() <= prefix.size() || !std::equal(prefix.begin(), prefix.end(), path.begin(), same)) return path;
  return path.substr(prefix.size());
}

std::vector<int> ApplyPreferences(const PreferenceChoices& c) {
  ProgramOptions& o = *gOptions;
  std::vector<int> commands;
  // The message comes up before the choices below are stored.
  if (Store(gWorkInRoot, c.workInRoot))
    User().MessageBox("It is necessary to restart ZEFA++ to make effective some of your changes!",
                      "ZEFA++ work directory was changed", mb::kIconInformation);
  o.Display1 = c.display1;
  o.Display2 = c.display2;
  gDefaultConfigFile = c.startConfigFile;
  gDefaultOptionsFile = c.startOptionsFile;
  if (Store(o.Animation3D, c.animation3D)) commands.push_back(kCmToggleSpeedBall);
  if (Store(o.Navigation, c.navigation)) commands.push_back(kCmToggleNavigation);
  o.Sound = c.sound;
  gDebugOutput = static_cast<unsigned char>(c.distributionDebug);
  o.AngleTargetStripper = c.angleTargetStripper;
  const bool showTimeChanged = Store(o.ShowTime, c.showTime);
  if (Store(gSchemeOptions.show, c.scheme)) commands.push_back(kCmToggleScheme);
  o.AAShowOnce = c.aaShowOnce;
  const bool aaShowChanged = Store(o.AAShow, c.aaShow);
  const bool checkChanged = Store(o.CheckOptFiles, c.checkFiles);
  // Both file checks follow the one choice, but only CheckOptFiles is compared and read back by
  // CurrentPreferences.
  o.CheckCfgFiles = c.checkFiles;
  if (Store(o.ShowFit, c.showFit)) commands.push_back(kCmResetAndRefreshAll);
  // Text that is no number parses as 0 and so ends up as the minimum, as does a negative value.
  o.DisplayThreshold = std::max(ParseThreshold(c.threshold), kMinDisplayThreshold);

  bool resultsChanged = Store(o.CrossSectionFitFile, c.crossSectionFitFile);
  // Store stands to the left of || so that it runs even when resultsChanged is already true; the
  // other way round the new value would not be stored.
  resultsChanged = Store(o.CutEdgeEffect, c.cutEdgeEffect) || resultsChanged;
  resultsChanged = Store(FissionMechanismChosen() ? o.BrhoMaxMeanLeftRight : o.BrhoMaxMean, c.brhoChoice) ||
                   resultsChanged;
  // A changed ShowTime counts as a change of the results too, though it was stored further up.
  resultsChanged = Store(o.PrimaryBeamScatter, c.primaryBeamScatter) || resultsChanged || showTimeChanged;
  const bool chargeStatesChanged = Store(o.ChargeStateMode, c.chargeStateMode);

  gSimplePointCount = c.simplePoints;
  gChargeStatePointCount = c.chargeStatePoints;
  gWedgePointCount = c.wedgePoints;
  // The call takes no arguments, so whatever it reads of the new mode and point counts has to be
  // stored by now.
  const int applying = PointCountOfChargeStateMode();
  bool setupChanged = aaShowChanged || checkChanged;
  if (applying != gDefaultBinCount) {
    SetPointCount(applying);
    // New point counts matter only if the count in use changes; then both the setup and the
    // results need a refresh.
    setupChanged = resultsChanged = true;
  }
  // A new charge state mode sends the reset in place of the two narrower commands. Otherwise both
  // may go out, setup first: a changed point count alone gives kCmRefreshSetupAndMenus, then
  // kCmClearCalculations.
  if (chargeStatesChanged) {
    commands.push_back(kCmResetCalculation);
  } else {
    if (setupChanged) commands.push_back(kCmRefreshSetupAndMenus);
    if (resultsChanged) commands.push_back(kCmClearCalculations);
  }
  WriteProgramIni();
  if (c.makeDefault) MarkOptionGroupChanged(0);
  return commands;
}

}  // namespace zefa
