#pragma once
// Monte Carlo statistics by block: the text of a transmission run as its plot
// window holds it: rays passed and generated overall and per isotope with
// transmission and statistical error, then block by block the transmission
// and the share of rays that survived each kind of loss, then each active
// filter gate. Lines begin with two style characters (font, colour) as
// TListShowWindow draws them; tabs are expanded.

#include <string>
#include <vector>

namespace zefa {

class BLOCK;
class Ccalc;

// A Monte Carlo transmission run, as the plot window that shows it answers.
class MonteCarloRun {
 public:
  virtual ~MonteCarloRun() = default;
  virtual std::string Title() const = 0;
  // Note lines 0..2 of the plot window; "" when unset.
  virtual std::string Note(int i) const = 0;
  // The last block of the run; null when it has none (its block left the line): the blocks
  // are then not listed.
  virtual BLOCK* LastBlock() const = 0;
  // The run's filter gate 0..3 is in use with a condition.
  virtual bool GateActive(int gate) const = 0;
  // The isotopes of the run with their rays passed and generated.
  virtual int IsotopeCount() const = 0;
  virtual const Ccalc& Isotope(int j) const = 0;
  virtual int PassedRays(int j) const = 0;
  virtual int GeneratedRays(int j) const = 0;
};

struct MonteCarloTotals {
  double transmission = 100;  // %: the blocks' up to the last block, then the active gates'
                              // (without a last block: the isotopes' passed over generated)
  int generated = 0;          // rays that entered the target
  int passed = 0;             // generated x transmission, truncated
};
MonteCarloTotals MonteCarloRunTotals(const MonteCarloRun& run);

// The report's lines.
std::vector<std::string> MonteCarloStatisticsLines(const MonteCarloRun& run);

}  // namespace zefa
