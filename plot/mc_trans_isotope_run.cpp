/*
 * Adapts a transport run to the isotope run interface: calls pass on to the MC_TransPlot it owns,
 * while the fragment, target column and weight flag are kept beside it for making copies. Both
 * ways of copying move the run to other blocks through the onLine mapping. CopyOnLine refuses a
 * run that reads rays from a file; Rebound accepts it and hands over the path.
 */
#include "plot/mc_trans_isotope_run.h"

#include "engine/plot_exchange.h"
#include "beamline/transport_services.h"
#include "foundation/scoped_value.h"
#include "montecarlo/mc_trans_plot.h"
#include "settings/program_options.h"

namespace zefa {

McTransIsotopeRun::McTransIsotopeRun(std::unique_ptr<MC_TransPlot> run, const Ccalc& fragment,
                                     int targetResultIndex, bool unitWeight)
    : run_(std::move(run)), fragment_(fragment), targetResultIndex_(targetResultIndex), unitWeight_(unitWeight) {}

McTransIsotopeRun::~McTransIsotopeRun() = default;

void McTransIsotopeRun::RefreshTransmission() {
  const ScopedValue setup(gMonteCarloSetup, true);
  // The main mechanism is global, so it is lent to this fragment for the calculation and put back
  // after it; otherwise later calculations would use this fragment's mechanism.
  const int mechanism = gOptions ? gOptions->MainMechanism : 0;
  if (gOptions) gOptions->MainMechanism = fragment_.GetMechanism();
  TransmitNucleus(fragment_, nullptr, nullptr, true, true);
  if (gOptions) gOptions->MainMechanism = mechanism;
}

void McTransIsotopeRun::TakeGatesInForce() { run_->TakeGatesInForce(); }

int McTransIsotopeRun::PrepareIsotope() { return run_->PrepareIsotope(); }

bool McTransIsotopeRun::ModelMissing() { return run_->CrossSectionModelMissing(); }

McEvent McTransIsotopeRun::TransportEvent() {
  McEvent event;
  double x = 0, y = 0;
  event.code = run_->TransportEvent(x, y);
  // With a negative code the point is left as constructed, so a caller must test the code before
  // using it.
  if (event.code >= 0) event.first = {x, y};
  return event;
}

const RayQuantities* McTransIsotopeRun::QuantitiesAt(const BLOCK* block) const {
  return block ? run_->QuantitiesAt(block) : nullptr;
}

BLOCK* McTransIsotopeRun::LastBlock() const { return run_->LastBlock(); }

bool McTransIsotopeRun::GoesOnWorkers() const { return !run_->ReadsInputRays(); }

std::unique_ptr<McIsotopeRun> McTransIsotopeRun::CopyOnLine(
    const std::function<BLOCK*(const BLOCK*)>& onLine) const {
  if (!GoesOnWorkers()) return nullptr;
  return std::make_unique<McTransIsotopeRun>(run_->CopyOnLine(onLine), fragment_, targetResultIndex_, unitWeight_);
}

std::unique_ptr<McIsotopeRun> McTransIsotopeRun::Rebound(const std::function<BLOCK*(const BLOCK*)>& onLine) const {
  std::unique_ptr<MC_TransPlot> copy = run_->CopyOnLine(onLine);
  copy->SetInputRays(run_->InputRaysPath());
  auto rebound = std::make_unique<McTransIsotopeRun>(std::move(copy), fragment_, targetResultIndex_, unitWeight_);
  // The generation is no constructor argument, so it must be handed over separately or the new run
  // would not carry it.
  rebound->SetRayFileGeneration(rayFileGeneration_);
  return rebound;
}

// Both curves share one length, over which ProfileValue interpolates them.
McProfiles McTransIsotopeRun::Profiles() const {
  return {run_->DepositionProfile(0), run_->DepositionProfile(1), run_->DepositionLength()};
}

}  // namespace zefa
