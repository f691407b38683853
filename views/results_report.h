#pragma once
// The results report: a plain text file that documents the experiment (files,
// beam, target, reaction model, block line) and lists every registry entry in
// a transmission-and-rate table and three time-of-flight and energy tables, or
// as a tab-separated summary by nucleus and first charge state. Writing it
// sorts the registry (SortResultsDescending) and shows a progress gauge
// "Calculation results".

#include <cstdio>
#include <string>

namespace zefa {

// Report variants (the Results menu's Make, View and Print items).
enum ResultsReportMode : int {
  kReportTransmissionAndEnergies = 0,  // header, transmission table, energy tables
  kReportTransmission = 1,             // header, transmission table
  kReportEnergies = 2,                 // header, time-of-flight and energy tables
  kReportByReaction = 3,               // tab-separated summary only
};

// Decimals of a transmission percentage: 0 for 100 or 0, 1 from 99.95 on,
// 2 from 10 on, else 3.
int ReportPrecision(double percent);
// Decimals that fit v into a field of the width: 0 for v <= 0 and for numbers
// whose integer digits fill the width, else width - digits - 1.
int FitDecimals(double v, int width);
// Replaces the line's last character (its "\n") by blanks up to the column (a
// single blank when the line already reaches it) and writes
// "angle=%.2f mrad\n" there.
void AppendAngle(std::string& line, double angle, int column);

// The report of the current registry and settings as text.
std::string ResultsReportText(const std::string& experimentPath, int mode);
// Writes that text into the open file; the caller opens and closes it.
void WriteResultsReport(std::FILE* file, const std::string& experimentPath, int mode);

}  // namespace zefa
