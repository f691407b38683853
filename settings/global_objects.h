#pragma once
// The program-wide objects that start-up creates and teardown destroys, with the
// stage start-up has reached.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/nucleus.h"

namespace zefa {

class Creglage;
class Ccalc;
class Compound;

extern int gInitStage;                // start-up stage reached (1, 2, 5, 6, 7, 8, 9)
// The experiment changed since it was opened or saved. Per thread: a parallel
// run carries its workers' changes over to the calling thread.
inline thread_local constinit uint8_t gDocumentModified = 0;
// 0 interactive; 1 a batch run, 4 the third charge-state step of the optimum
// target, 5 the end of a batch-driven optimum target. Long calculations show
// no progress window while it is non-zero.
inline int gRunMode = 0;
// Per thread: a worker of a parallel run calculates on its own objects.
extern thread_local constinit Creglage* gSettingNucleus;  // the fragment the separator is tuned for
extern thread_local constinit Creglage* gSelectedNucleus;  // the nucleus last chosen in a dialog or on the chart
extern thread_local constinit Ccalc* gCalc;                // the working calculation object
extern thread_local constinit Ccalc* gCalcSaved;           // its saved copy

// The current configuration file ("*" until one is loaded) and options file,
// which documents record, and a spare name.
inline std::string gConfigurationFileName;
inline std::string gOptionsFileName;
inline std::string gSpareFileName;

// The corners of the area of nuclei calculated last.
inline Celement gPreviousAreaLower;
inline Celement gPreviousAreaUpper;

// The materials of the physics calculators, silicon 100 thick.
inline std::array<Compound*, 3> gCalculatorLayers{};
inline Compound*& gGoodiesMaterial = gCalculatorLayers[0];
inline Compound*& gSharedRangeMaterial = gCalculatorLayers[1];
inline Compound*& gPhysCalcMaterial = gCalculatorLayers[2];
// The Brho (Tm) the physical calculator showed when it last closed; 0 before.
inline double gLastCalculatorBrho = 0;
// The nuclei of the scan and Monte Carlo requests and of the navigation map.
inline Celement* gScanNucleus = nullptr;
inline Celement* gMonteCarloNucleus = nullptr;
inline Celement* gNavigationNucleus = nullptr;

// The detector material of the MSP-144 utility, aluminium.
inline Compound* gMsp144Material = nullptr;

}  // namespace zefa
