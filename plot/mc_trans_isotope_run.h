#pragma once
// McTransIsotopeRun: one isotope of a Monte Carlo transmission plot (mode 28)
// as its record set draws it: the isotope's MC_TransPlot run object, the
// fragment whose results give its weight and the first result column of the
// run's target block.

#include <memory>

#include "foundation/calculated_fragment.h"
#include "plot/mc_records.h"

namespace zefa {

class MC_TransPlot;

class McTransIsotopeRun final : public McIsotopeRun {
 public:
  McTransIsotopeRun(std::unique_ptr<MC_TransPlot> run, const Ccalc& fragment, int targetResultIndex,
                    bool unitWeight);
  ~McTransIsotopeRun() override;

  bool UnitWeight() const override { return unitWeight_; }
  const Ccalc& Fragment() const override { return fragment_; }
  int TargetResultIndex() const override { return targetResultIndex_; }
  // The analytical transmission again, with the fragment's mechanism as the main one.
  void RefreshTransmission() override;
  void TakeGatesInForce() override;
  int PrepareIsotope() override;
  bool ModelMissing() override;
  // A pass carries the run's two plot values; a loss carries none.
  McEvent TransportEvent() override;
  void SetRayFileGeneration(bool on) override { rayFileGeneration_ = on; }
  bool RayFileGeneration() const { return rayFileGeneration_; }
  const RayQuantities* QuantitiesAt(const BLOCK* block) const override;
  BLOCK* LastBlock() const override;
  McProfiles Profiles() const override;
  // Not a run that reads input rays (read in turn from one file).
  bool GoesOnWorkers() const override;
  std::unique_ptr<McIsotopeRun> CopyOnLine(const std::function<BLOCK*(const BLOCK*)>& onLine) const override;
  // The copy with the input rays and the ray-file generation of this run.
  std::unique_ptr<McIsotopeRun> Rebound(const std::function<BLOCK*(const BLOCK*)>& onLine) const override;

  MC_TransPlot& Run() { return *run_; }

 private:
  std::unique_ptr<MC_TransPlot> run_;
  Ccalc fragment_;
  int targetResultIndex_;
  bool unitWeight_;
  bool rayFileGeneration_ = false;
};

}  // namespace zefa
