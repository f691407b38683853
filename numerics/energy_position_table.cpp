/*
 * Stores cell weights over two axes and draws random events from them. The sampler's constructor
 * turns the cells, two angle slots and two keyed views of the phase-space set into one-dimensional
 * samplers; each event then takes one cell for both axis values and separate draws for the rest.
 * Both classes share the flat cell index i + j * (N + 1), so packing and unpacking must change
 * together.
 */
#include "numerics/energy_position_table.h"

#include <algorithm>
#include <cmath>

#include "foundation/random.h"
#include "numerics/block_transmission_record.h"
#include "numerics/distribution.h"
#include "numerics/phase_space_set.h"

namespace zefa {
namespace {

// 1/2.356: a Gaussian of width 2 steps x this has a FWHM of about two steps.
constexpr double kStepToSigma = 0.4244482173174873;
// Each conditional source is integrated on a grid this many times finer.
constexpr int kConditionalRefinement = 8;
// Interpolation orders of the draws.
constexpr int kCellOrder = 2;
constexpr int kConditionalOrder = 3;

std::unique_ptr<distribution2P> SamplerOf(distribution& source) {
  auto sampler = std::make_unique<distribution2P>(kConditionalRefinement * source.GetN());
  sampler->Build(source.GetXmin(), source.GetXmax(), kCellOrder, true, source);
  return sampler;
}

std::unique_ptr<distribution2P> SamplerOfPoints(distribution2& source) {
  auto sampler = std::make_unique<distribution2P>(kConditionalRefinement * source.GetN());
  sampler->BuildFromPoints(source.LowX(), source.HighX(), kCellOrder, true, source);
  return sampler;
}

}  // namespace

D2matrix::D2matrix(int N, double a1, double b1, double a2, double b2)
    : N_(N < 2 ? 1 : N),
      count_((N_ + 1) * (N_ + 1)),
      cells_(count_, 0.0),
      axis1_(std::make_unique<distribution>(a1, b1, N_)),
      axis2_(std::make_unique<distribution>(a2, b2, N_)) {}

D2matrix::~D2matrix() = default;

void D2matrix::Normalize(double total) {
  double sum = 0;
  for (double cell : cells_) sum += cell;
  if (total <= 0 || sum <= 0) return;
  for (double& cell : cells_) cell *= total / sum;
}

D2matrix_MC::D2matrix_MC(const D2matrix* matrix, Trans2block& record, double widthX, double widthY)
    : widthX_(widthX), widthY_(widthY) {
  // Without a matrix the axes and samplers stay null, and the draws fall back to 0 instead of
  // dereferencing them.
  if (!matrix) return;
  count_ = matrix->GetCount();
  N_ = matrix->GetN();
  axis1_ = std::make_unique<distribution>(matrix->Axis1());
  axis2_ = std::make_unique<distribution>(matrix->Axis2());
  smear1_ = std::fabs(axis1_->GetStep()) * kStepToSigma * 2;
  smear2_ = std::fabs(axis2_->GetStep()) * kStepToSigma * 2;

  // Bin i + 1 holds cell i.
  distribution bins(0, count_, count_);
  for (int k = 0; k < count_; ++k) bins.PutValue(k + 1, matrix->GetCell(k));
  cellSampler_ = std::make_unique<distribution2P>(count_);
  cellSampler_->BuildFromBins(kCellOrder, false, bins);

  for (int slot : {kAngleXSlot, kAngleYSlot})
    if (distribution* source = record.Slot(slot)) conditional_[slot] = SamplerOf(*source);
  if (distrFour* set = record.PhaseSpace()) {
    // The set carries one key at a time, so the sampler against X is built before the key moves to
    // Y. Sample reads entry 2 for X and entry 3 for Y.
    set->SetKey(kXCoordinate, true);
    conditional_[2] = SamplerOfPoints(set->Coordinate(kIntensityCoordinate));
    set->SetKey(kYCoordinate, true);
    conditional_[3] = SamplerOfPoints(set->Coordinate(kIntensityCoordinate));
  }
}

D2matrix_MC::~D2matrix_MC() = default;

int D2matrix_MC::SampleCell() {
  const double v = cellSampler_ ? cellSampler_->Sample() : 0.0;
  // The negated test also catches NaN, which must not reach the integer conversion. Otherwise 5.7
  // truncates to cell 5, and a draw at the upper edge is held to the last cell.
  if (!(v > 0)) return 0;  // also an undefined draw of an all-zero table
  return std::min(static_cast<int>(v), std::max(count_ - 1, 0));
}

double D2matrix_MC::SampleConditional(int c) {
  // The number is drawn even if the conditional is absent, so later draws keep their place in the
  // random sequence.
  const double u = Random();
  return conditional_[c] ? conditional_[c]->Interpolate(u, kConditionalOrder, false, false) : 0.0;
}

int D2matrix_MC::Sample(double& A, double& B, double& X, double& Y, double& E) {
  const int k = SampleCell();
  // Undoes CellIndex: with N_ = 10, cell 25 gives i = 3 and j = 2.
  const int i = k % (N_ + 1);
  const int j = k / (N_ + 1);
  const double u = axis1_ ? RandomGauss(axis1_->GetX(i), smear1_) : 0.0;
  E = axis2_ ? RandomGauss(axis2_->GetX(j), smear2_) : 0.0;
  A = SampleConditional(0);
  B = SampleConditional(1);
  if (swap_ == 0) {
    X = u;
    Y = SampleConditional(3);
    if (widthY_ != 0) Y = RandomGauss(Y, widthY_);
  } else {
    Y = u;
    X = SampleConditional(2);
    if (widthX_ != 0) X = RandomGauss(X, widthX_);
  }
  return 1;
}

}  // namespace zefa
