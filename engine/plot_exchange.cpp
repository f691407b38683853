/*
 * Fills the plot record from a transmitted phase space. The constructor creates placeholder
 * distributions, and CaptureAtBlock overwrites them from its own copy of the set. Intensity and
 * curves all come from that one copy, so they describe the same fragment.
 */
#include "engine/plot_exchange.h"

#include <vector>

#include "beamline/block.h"

namespace zefa {

namespace {

std::vector<double> ValueArray(const distribution& d) {
  std::vector<double> values(d.GetN() + 1);
  for (int i = 0; i <= d.GetN(); ++i) values[i] = d.GetValue(i);
  return values;
}

// The coordinates whose values become the x of the four curves.
constexpr std::array<int, kExchangeCurves> kCurveCoordinates = {kXCoordinate, kYCoordinate, kMomentumLowerSpread,
                                                                kMomentumUpperSpread};

}  // namespace

ObmenStruct::ObmenStruct(const BLOCK* block) : block_(block), main_(std::make_unique<distribution2>(0, 1, -1)) {
  for (auto& curve : curves_) curve = std::make_unique<distribution2>(0, 1, -1);
}

ObmenStruct::~ObmenStruct() = default;

int ObmenStruct::CaptureAtBlock(BLOCK& block, const distrFour& phaseSpace) {
  // Blocks are matched by address, so a record with a null block takes nothing.
  if (&block != block_) return 0;
  phaseSpace_.Assign(phaseSpace);
  // Must come before the reads below, which pair intensity and coordinate values index by index
  // over the momentum key.
  phaseSpace_.SetKey(kMomentumCoordinate, true);
  const distribution2& intensity = phaseSpace_.Coordinate(kIntensityCoordinate);
  main_->AssignData(intensity);
  for (int c = 0; c < kExchangeCurves; ++c) {
    curves_[c]->AssignData(intensity);
    curves_[c]->SetXValues(ValueArray(phaseSpace_.Coordinate(kCurveCoordinates[c])).data());
  }
  for (int plane = 0; plane < 2; ++plane) {
    const SlitRange& slits = block.Plane(plane).slits;
    limits_[plane] = {slits.Lower(), slits.Upper()};
  }
  captured_ = true;
  return 1;
}

}  // namespace zefa
