#pragma once
// The Monte Carlo statistics of a transmission plot window: its record set
// read as a MonteCarloRun (the isotopes with their rays passed and tried, the
// window's title and notes, the program's gates), and the binding of the
// window's statistics button (12074) that shows them in a TShowMCtrans.

#include "views/monte_carlo_statistics.h"

namespace zefa {

class McRecordSet;
class TGraph;

class McRecordRun final : public MonteCarloRun {
 public:
  // The run's window gives the title and notes; the records where the run ends on the line
  // in force (McRecordSet::LastBlock).
  McRecordRun(const McRecordSet& records, const TGraph& window);

  std::string Title() const override;
  std::string Note(int i) const override;
  BLOCK* LastBlock() const override;
  // A gate of the program's set that is in use with a condition.
  bool GateActive(int gate) const override;
  int IsotopeCount() const override;
  const Ccalc& Isotope(int j) const override;
  int PassedRays(int j) const override;
  int GeneratedRays(int j) const override;

 private:
  const McRecordSet& records_;
  const TGraph& window_;
};

// Command 12074 of the window opens the statistics of the records as they are
// then. The records belong to the window (its event source).
void BindMonteCarloStatistics(TGraph& window, const McRecordSet& records);

}  // namespace zefa
