/*
 * Traces one fragment through the line as set and turns its energy after a chosen block into a
 * range and an energy loss. The two choice lists start from the globals gStripperBlock and
 * gFirstBlock and follow NextEnabled, so they reflect the line at the moment of the call.
 * AnswerEnergyLoss fills the trace's inputs, runs TraceFragment and only then reads refEnergy, on
 * which both material results depend.
 */
#include "tools/calculators/energy_loss_calculator.h"

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/transport_services.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "tools/calculators/physical_calculator.h"

namespace zefa {

std::vector<BLOCK*> ExitChoiceBlocks() {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = gStripperBlock; b; b = b->NextEnabled()) {
    blocks.push_back(b);
    if (b->IsFaradayCup()) break;
  }
  return blocks;
}

std::vector<BLOCK*> FlightChoiceBlocks() {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) {
    if (b->IsMatter() && b != gStripperBlock) blocks.push_back(b);
    if (b->IsFaradayCup()) break;
  }
  return blocks;
}

// An empty list also gives 0, so check the list before indexing with the result.
int FlightChoiceIndex(const std::vector<BLOCK*>& blocks, const std::string& code) {
  for (size_t i = 0; i < blocks.size(); ++i)
    if (code == std::string(1, blocks[i]->Letter()) + std::to_string(blocks[i]->OrdinalUpTo(nullptr)))
      return static_cast<int>(i);
  return 0;
}

EnergyLossAnswer AnswerEnergyLoss(Creglage& fragment, const EnergyLossQuestion& question,
                                  Compound& rangeMaterial, const Compound& lossMaterial) {
  EnergyLossAnswer answer;
  BLOCK* chosen = question.chosen;
  answer.intoMatter = chosen && chosen->IsMatter() && chosen != gStripperBlock;
  FragmentTrace& trace = answer.trace;
  trace.nucleus = &fragment;
  trace.rfPeriod = 1;
  trace.inEnergy = question.energy;
  trace.inEnergySigma = question.energySigma;
  trace.detectors.dEDetector = answer.intoMatter ? chosen : nullptr;
  trace.detectors.tofStart = UpstreamOf(question.start, question.stop);
  trace.detectors.tofStop = DownstreamOf(question.start, question.stop);
  trace.detectors.referenceBlock = chosen;
  TraceFragment(trace);

  answer.flightLength = question.start && question.stop ? BlockDistance(trace.detectors.tofStart, trace.detectors.tofStop) : 0;
  const double energy = trace.refEnergy;
  // The range is stored in kMgPerCm2Effective, which would otherwise replace the unit the material
  // came with.
  const int unit = rangeMaterial.GetUnit();
  rangeMaterial.SetThickness(energy > 0 ? Range(fragment, energy, rangeMaterial) : 0, kMgPerCm2Effective);
  rangeMaterial.SetUnit(unit);
  const double rest = ResidualEnergy(fragment, energy, lossMaterial, lossMaterial.GetEffectiveMassThickness());
  // Mass in u times a difference in MeV/u gives MeV: 100 u slowed from 50 to 48 MeV/u loses 200
  // MeV.
  answer.lossInMaterial = energy > 0 ? fragment.GetNuclearMass() * (energy - rest) : 0;
  return answer;
}

std::string TraceValueText(const char* format, double value) {
  return value == kAbsent ? "---" : ShownNumber(format, value);
}

}  // namespace zefa
