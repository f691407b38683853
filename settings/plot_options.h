#pragma once
// Program-wide plot options: the identification-plot detectors as block codes
// (kind letter and ordinal, "M7", "T1"), thresholds, the time axis and the
// Monte Carlo plot granularity ("Plots" of the options file).

#include <string>

#include "settings/calibration.h"

namespace zefa {

// Block codes hold at most four characters.
inline constexpr std::size_t kBlockCodeLength = 4;

struct PlotOptions {
  // 1: times of flight are folded into the RF period.
  int TimeAxisMode = 0;
  int ident = 0;                    // "ident": identification plots
  double threshold = 1e-20;         // "threshold": two-dimensional plot threshold
  std::string dEDetector = "M7";    // "dE-detector"
  std::string dE2Detector = "M13";  // "dE2-detector"
  std::string tkeDetector = "M7";   // "TKE-detector"
  std::string xDetector = "M4";     // "X-detector"
  std::string x2Detector = "M5";    // "X2-detector"
  std::string yDetector = "M4";     // "Y-detector"
  std::string tofStart = "T1";      // "TOF start"
  std::string tofStop = "M7";       // "TOF stop"
  std::string brhoPlot = "D1";      // "Brho plot"
  std::string wedgePlot = "S4";     // "Wedge plot"
  std::string tilting = "M1";       // "RO_Tilting"
  std::string stopper = "M2";       // "RO_Stopper"
  std::string wedge = "W1";         // "RO_Wedge"
  int useCondition = 0;             // "UseCondition"
  std::string conditionBlock = "A10";  // "ConditionBlock"
  int acquisitionStart = 0;         // "Acquisition start": 0 detector, 1 RF
  int rfDivider = 1;                // "HF diviser"
  double stragglingDecrease = 1.5;  // "StragglingDecrease"
  Calibration tkeCalibration{"MeV"};  // of the total-kinetic-energy detector

  // The detector blocks start-up sets in place of those of the options file.
  void ResetDetectors();
};

// Created at start-up.
inline PlotOptions* gPlotOptions = nullptr;
// Added to a time of flight before the folding, ns.
inline double gTimeOffset = 0;

inline int gMCTransform = 2;           // "MCtransform": group size of Monte Carlo plot profiles
inline int gMCPixel = 1;               // "MCpixel"
inline int gMCPixelTrans = 2;          // "MCpixelTrans"
inline double gZScaleMultiplier = 1.0; // "Zscale_mult": z scale of two-dimensional plots

// Ranges of the read values that size or divide something.
inline constexpr int kRfDividerMin = 1;
inline constexpr int kRfDividerMax = 1000;
inline constexpr int kMCPixelMin = 1;
inline constexpr int kMCPixelMax = 30;
// Brings the values read from an options file into range: "MCpixel" and
// "MCpixelTrans" 1..30, "MCtransform" one of 1, 2, 4, 8, 16 (else 2), "HF
// diviser" 1..1000.
void BringPlotOptionsIntoRange();

}  // namespace zefa
