#pragma once
// The energy-loss calculator's core: one fragment traced through the line as
// set, with its values after a chosen block, in that block when it is matter,
// and between two matter blocks (time of flight); its range in a range material
// and its energy loss in a loss material after the chosen block.

#include <string>
#include <vector>

#include "beamline/fragment_trace.h"

namespace zefa {

class BLOCK;
class Compound;
class Creglage;

// The blocks whose exit can be chosen: every enabled block from the stripper
// down to and including the first Faraday cup.
std::vector<BLOCK*> ExitChoiceBlocks();
// The ends of a time of flight: the enabled matter blocks other than the
// stripper from the start of the line, up to the first Faraday cup (included).
std::vector<BLOCK*> FlightChoiceBlocks();
// Index of the block whose kind letter and ordinal make the code ("T1", "M7");
// 0 when none does.
int FlightChoiceIndex(const std::vector<BLOCK*>& blocks, const std::string& code);

struct EnergyLossQuestion {
  BLOCK* chosen = nullptr;  // the block after which the fragment is looked at
  BLOCK* start = nullptr;   // time of flight from ...
  BLOCK* stop = nullptr;    // ... to; either may be null
  // The fragment's energy and spread behind the stripper (MeV/u); negative: the
  // trace takes them from the production target as the line is set.
  double energy = -1;
  double energySigma = -1;
};

struct EnergyLossAnswer {
  FragmentTrace trace;
  bool intoMatter = false;    // the chosen block is matter other than the stripper
  double flightLength = 0;    // m, between start and stop
  double lossInMaterial = 0;  // MeV, of the fully stripped fragment
};

// Traces the fragment. Start and stop are taken in line order. The range
// material's thickness becomes the fragment's range after the chosen block.
EnergyLossAnswer AnswerEnergyLoss(Creglage& fragment, const EnergyLossQuestion& question,
                                  Compound& rangeMaterial, const Compound& lossMaterial);

// printf of a trace value; "---" for a value the trace could not give.
std::string TraceValueText(const char* format, double value);

}  // namespace zefa
