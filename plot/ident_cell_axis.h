#pragma once
// The axis distributions of one cell of a two-dimensional identification
// Monte Carlo run. The cell's nucleus is traced at a few energies; every point
// of its transmitted set at the trace's starting block gets the axis quantity
// by interpolation in its energy per nucleon there (positions at the starting
// block are the set's own). The cell's first width is the spread inside one
// energy bin, the second what the trace's width adds to the spread the points
// already carry.

#include <array>
#include <span>

#include "numerics/distribution2.h"
#include "plot/identification_quantities.h"

namespace zefa {

class distrFour;

// The twelve quantities of a trace and their widths (-777: not measured).
struct IdQuantities {
  std::array<double, kIdQuantityCount> values{};
  std::array<double, kIdQuantityCount> widths{};
};
// The quantities of a trace of a nucleus of charge Z. Z itself only when
// withZ: the nucleus's Z when zFactor is 0, else reconstructed from the
// trace's velocity and energy loss with that calibration factor.
IdQuantities IdQuantitiesOfTrace(const FragmentTrace& trace, int Z, bool withZ, double zFactor = 0);

// One trace: the energy per nucleon (MeV/u) at the trace's starting block and
// the quantities it gave.
struct IdTracedEnergy {
  double energy = 0;
  IdQuantities quantities;
};

struct IdCellAxis {
  distribution2 axis;  // values: the transmitted intensity; x: the quantity
  double width1 = 0;
  double width2 = 0;
};

// The axis of quantity `code` over the points of `captured` (a momentum-keyed
// set at the trace's starting block); traces by rising energy, the nominal one
// at index `nominal`. positionsFromSet: the quantity is a position measured at
// the starting block itself.
IdCellAxis BuildIdCellAxis(const distrFour& captured, std::span<const IdTracedEnergy> traces, std::size_t nominal,
                           int code, bool positionsFromSet);

}  // namespace zefa
