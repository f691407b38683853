/*
 * Gives a worker thread its own set of the objects the calculation reaches through globals. The
 * constructor reads the calling thread's globals, so it has to run there; InstallWorkerCopies then
 * runs on the worker and redirects its globals. Several of them point into the WorkerCopies
 * object, which must therefore stay alive and in place for as long as the worker calculates.
 * Questions that come up go to WorkerChannel, which answers by default and sets asked.
 */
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
      evaporation(gEvaporationSettings),
      channels(gEvaporationChannels),
      beam(gBeam),
      rangeTables(gRangeTables),
      rangeSlots{gRangeTableSlot, gNextRangeTableSlot},
      chargeStates(gTabChargeBase ? std::make_unique<TabChargeBase>() : nullptr),
      useSecondaryReactions(gUseSecondaryReactions),
      models(CurrentModelSettingsDigests()) {
  // These three may be null on the calling thread; the pointers installed later are then null too.
  if (gSettingNucleus) setting.emplace(*gSettingNucleus);
  if (gFireball) fireball.emplace(*gFireball);
  if (gFireball2) fireball2.emplace(*gFireball2);
}

void InstallWorkerCopies(WorkerCopies& copies) {
  SwitchLine(copies.line.Anchors());
  gOptions = &copies.options;
  gSettingNucleus = copies.setting ? &*copies.setting : nullptr;
  gSelectedNucleus = &copies.selected;
  gCalc = &copies.calc;
  gCalcSaved = &copies.saved;
  gCalcBlock = &copies.layout;
  gEvaporationSettings = copies.evaporation;
  gEvaporationChannels = copies.channels;
  gFireball = copies.fireball ? &*copies.fireball : nullptr;
  gFireball2 = copies.fireball2 ? &*copies.fireball2 : nullptr;
  gBeam = copies.beam;
  gRangeTables = copies.rangeTables;
  gRangeTableSlot = copies.rangeSlots[0];
  gNextRangeTableSlot = copies.rangeSlots[1];
  gTabChargeBase = copies.chargeStates.get();
  gUseSecondaryReactions = copies.useSecondaryReactions;
  UseCallerModelSettings(&copies.models);
}

}  // namespace zefa
