/*
 * Reads the transmission factors of one entry from its result columns and turns block rates into
 * sums and percentages. FactorsAfter and StatisticsBlock step along the line in the same way from
 * gFirstBlock, so one index means the same block in both. Rates pass through Counted before they
 * are added, so negligible ones do not enter a sum.
 */
#include "engine/setting_statistics.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "engine/rate_at_block.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

constexpr double kLeastRate = 1e-80;

double Slot(const Ccalc& entry, int slot) {
  // A slot outside the entry's columns reads as 1, which leaves the products in FactorsAfter
  // unchanged.
  return slot >= 0 && slot < entry.GetResultCount() ? entry.GetResult(slot) : 1;
}

double Counted(double rate) { return rate < kLeastRate ? 0 : rate; }

}  // namespace

BlockFactors FactorsOf(const Ccalc& entry, const BLOCK& block) {
  const int b = block.FirstResultColumn();
  BlockFactors f;
  f.total = Slot(entry, b);
  f.xSpace = Slot(entry, b + 1);
  f.ySpace = Slot(entry, b + 2);
  f.xAngle = Slot(entry, b + 3);
  f.yAngle = Slot(entry, b + 4);
  // Offsets 5 to 7 are read for matter blocks and offset 8 for the target; other blocks keep the
  // default 1 there.
  if (block.IsMatter()) {
    f.unreacted = Slot(entry, b + 5);
    f.chargeRatio = Slot(entry, b + 6);
    f.unstopped = Slot(entry, b + 7);
  }
  if (block.GetKind() == kTargetBlock) f.secondary = Slot(entry, b + 8);
  return f;
}

BLOCK* StatisticsBlock(int blockIndex) {
  BLOCK* block = gFirstBlock;
  for (int k = 0; block != nullptr && k < blockIndex; ++k) block = block->NextEnabledNotFit();
  return block;
}

CumulativeFactors FactorsAfter(const Ccalc& entry, int blockIndex) {
  CumulativeFactors c;
  BLOCK* block = gFirstBlock;
  // The end is inclusive: index 0 gives the first block's own factors, index 2 the product over
  // three blocks. An index past the end gives the product over the whole line.
  for (int k = 0; block != nullptr && k <= blockIndex; ++k, block = block->NextEnabledNotFit()) {
    const BlockFactors f = FactorsOf(entry, *block);
    c.total *= f.total;
    c.space *= f.xSpace * f.ySpace;
    c.angular *= f.xAngle * f.yAngle;
    c.unreacted *= f.unreacted;
    c.unstopped *= f.unstopped;
    c.chargeRatio *= f.chargeRatio;
    c.secondary *= f.secondary;
  }
  return c;
}

RatePair RatesAt(const BLOCK* block, int index) {
  return {Counted(RateAtBlock(block, index, false)), Counted(RateAtBlock(block, index, true))};
}

RatePair SumRatesAt(const BLOCK* block, const std::vector<int>& indices) {
  RatePair sum;
  for (int i : indices) {
    const RatePair rates = RatesAt(block, i);
    sum.in += rates.in;
    sum.out += rates.out;
  }
  return sum;
}

double RegistryRateAt(const BLOCK* block) {
  double sum = 0;
  for (int i = 0; i <= gLastResultIndex; ++i) sum += Counted(RateAtBlock(block, i, true));
  return sum;
}

std::string ShareText(double rate, double sum) {
  if (sum < kLeastRate) return "---";
  // The cap holds a rate above its sum at 100 %. As an example of the format choice, rate 1 in sum
  // 2000 is 0.05 %, printed as "5.00e-02" before trimming.
  const double share = std::min(rate / sum, 1.0) * 100;
  std::string text = Format(share > 0.1 ? "%.2f" : "%.2e", share);
  TrimNumberText(text);
  return text;
}

}  // namespace zefa
