#include "engine/worker_copies.h"

#include "settings/global_objects.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {

int WorkerChannel::MessageBox(const std::string&, const std::string&, unsigned style) {
  asked = true;
  return DefaultAnswer(style);
}

RangeAnswer WorkerChannel::ChooseAbrasionAblationRange(int Z, int N, int kind) {
  asked = true;
  return UserChannel::ChooseAbrasionAblationRange(Z, N, kind);
}

WorkerCopies::WorkerCopies(const LineAnchors& source)
    : line(source),
      options(*gOptions),
      selected(*gSelectedNucleus),
      calc(*gCalc),
      saved(*gCalcSaved),
      layout(*gCalcBlock),
      beam(gBeam),
      rangeTables(gRangeTables),
      rangeSlots{gRangeTableSlot, gNextRangeTableSlot},
      chargeStates(gTabChargeBase ? std::make_unique<TabChargeBase>() : nullptr),
      useSecondaryReactions(gUseSecondaryReactions) {}

void InstallWorkerCopies(WorkerCopies& copies) {
  SwitchLine(copies.line.Anchors());
  gOptions = &copies.options;
  gSelectedNucleus = &copies.selected;
  gCalc = &copies.calc;
  gCalcSaved = &copies.saved;
  gCalcBlock = &copies.layout;
  gBeam = copies.beam;
  gRangeTables = copies.rangeTables;
  gRangeTableSlot = copies.rangeSlots[0];
  gNextRangeTableSlot = copies.rangeSlots[1];
  gTabChargeBase = copies.chargeStates.get();
  gUseSecondaryReactions = copies.useSecondaryReactions;
}

}  // namespace zefa
