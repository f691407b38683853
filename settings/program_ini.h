#pragma once
// The program settings file "zefapp.ini" of the work directory: default files
// of several tools, chart display choices, decay-mode colours, half-life
// formulas, the optics envelope plot and a few tool settings. Path keys are
// stored without their folder; a missing key takes its default.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/ini_key.h"

namespace zefa {

// Sets gInitStage to 5 and reads every setting except [Version] from
// gWorkDir's settings file into gOptions, the path table and the settings
// records. afterReading, when given, runs once everything is read: start-up
// creates the mass model and loads the fission-barrier and mass-excess tables
// there from the paths just read.
void ReadProgramIni(const std::function<void()>& afterReading = {});

// What a setting feeds: the rates (it enters the results' stamp and the
// models' digest); how results, the chart and plots are shown; a tool beside
// the rate calculation, or how a calculation runs; a file no calculation reads.
enum class ProgramSettingUse { kRate, kDisplay, kTool, kFile };

// The settings of the file that enter the rates, one "[section] key = value"
// line each as the file writes them (equal texts, equal values): the
// mass-excess and isomer database files and the ionization energy
// ([Mechanism]) and the decay models of the working half-life
// ([ProtonDecay], [AlphaDecay]).
std::string RateProgramSettingsText();

// Every setting of the file, in the order of the write, with what it feeds and
// its value as the file writes it, and the range its number keeps (none: any).
struct ProgramSettingValue {
  std::string section;
  std::string key;
  IniKind kind;
  ProgramSettingUse use;
  std::string text;
  std::optional<QuantityRange> range;
};
std::vector<ProgramSettingValue> ProgramSettingValues();

// Writes every setting, with [Version] first, into the work directory's
// settings file (into the program directory's when the program works there
// and may write it); "WorkInROOT" also goes into the program directory's file
// when it is writable. A failure is reported to the user; returns false then.
bool WriteProgramIni();

}  // namespace zefa
