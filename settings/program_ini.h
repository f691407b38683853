#pragma once
// The program settings file "zefapp.ini" of the work directory: default files
// of several tools, chart display choices, decay-mode colours, half-life
// formulas, the optics envelope plot and a few tool settings. Path keys are
// stored without their folder; a missing key takes its default.

#include <functional>
#include <string>

namespace zefa {

// Sets gInitStage to 5 and reads every setting except [Version] from
// gWorkDir's settings file into gOptions, the path table and the settings
// records. afterReading, when given, runs once everything is read: start-up
// creates the mass model and loads the fission-barrier and mass-excess tables
// there from the paths just read.
void ReadProgramIni(const std::function<void()>& afterReading = {});

// The settings of the file that enter the rates, one "[section] key = value"
// line each as the file writes them (equal texts, equal values): the
// mass-excess and isomer database files and the ionization energy
// ([Mechanism]) and the decay models of the working half-life
// ([ProtonDecay], [AlphaDecay]).
std::string RateProgramSettingsText();

// Writes every setting, with [Version] first, into the work directory's
// settings file (into the program directory's when the program works there
// and may write it); "WorkInROOT" also goes into the program directory's file
// when it is writable. A failure is reported to the user; returns false then.
bool WriteProgramIni();

}  // namespace zefa
