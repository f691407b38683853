#pragma once
// Transmission statistics of one registry entry at one block of the line: the
// block's own factors, their products from the first block on, and the rates
// entering and leaving the block, alone and summed over lists of entries.

#include <string>
#include <vector>

namespace zefa {

class BLOCK;
class Ccalc;

// The factors of a block in an entry's calculation columns (1 where the block has none).
struct BlockFactors {
  double total = 1;
  double xSpace = 1;
  double ySpace = 1;
  double xAngle = 1;
  double yAngle = 1;
  double unreacted = 1;
  double chargeRatio = 1;
  double unstopped = 1;
  double secondary = 1;  // the target's secondary-reaction coefficient
};
BlockFactors FactorsOf(const Ccalc& entry, const BLOCK& block);

// Products from the first block to the block: transmission, space (X x Y), angular
// (X x Y), and over the matter blocks unreacted, unstopped and charge ratio, over
// the targets the secondary-reaction coefficient.
struct CumulativeFactors {
  double total = 1;
  double space = 1;
  double angular = 1;
  double unreacted = 1;
  double unstopped = 1;
  double chargeRatio = 1;
  double secondary = 1;
};
// blockIndex: the block's place among gFirstBlock and the enabled non-Fit blocks after it.
CumulativeFactors FactorsAfter(const Ccalc& entry, int blockIndex);

// The block of that place; null beyond the line.
BLOCK* StatisticsBlock(int blockIndex);

// Rates (pps) entering and leaving the block; below 1e-80 counts as 0.
struct RatePair {
  double in = 0;
  double out = 0;
};
RatePair RatesAt(const BLOCK* block, int index);
RatePair SumRatesAt(const BLOCK* block, const std::vector<int>& indices);
// The rate leaving the block summed over the whole registry.
double RegistryRateAt(const BLOCK* block);

// The share of the rate in the sum, in %: "%.2f" above 0.1, "%.2e" below, "---"
// for a sum below 1e-80.
std::string ShareText(double rate, double sum);

}  // namespace zefa
