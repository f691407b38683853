#include "deexcitation/rotating_liquid_drop.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/fission_barrier.h"

namespace zefa {
namespace {

// Fission barriers of the rotating liquid drop in units of the surface energy
// Es of the sphere, over the fissility x (columns) and the rotational
// parameter y (rows), after S. Cohen, F. Plasil, W.J. Swiatecki, Ann. Phys.
// 82 (1974) 557. Row 0 and column 0 are zero.
//
// Table L: x = 0, 0.05 .. 0.25 (columns 1..6), y = 0, 0.1 .. 1.0 (rows 1..11).
// Table M: x = 0.25, 0.30 .. 0.50, y = 0, 0.05 .. 0.50.
// Both are transcribed from the published barriers as far as they are known
// here; the y = 0 rows are the published values.
constexpr double kLowX[12][7] = {
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0.280, 0.243, 0.221, 0.208, 0.195, 0.180},
    {0, 0.211, 0.186, 0.170, 0.1506, 0.136, 0.120},
    {0, 0.152, 0.1266, 0.1123, 0.0892, 0.0776, 0.0669},
    {0, 0.1055, 0.081, 0.0722, 0.0596, 0.0448, 0.0335},
    {0, 0.0719, 0.0451, 0.0361, 0.0295, 0.0198, 0.0089},
    {0, 0.0462, 0.0231, 0.0144, 0.0067, 0.0016, 0},
    {0, 0.0284, 0.0109, 0.0079, 0.0009, 0, 0},
    {0, 0.0155, 0.0047, 0, 0, 0, 0},
    {0, 0.0076, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
};
constexpr double kMiddleX[12][7] = {
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0.180, 0.1695, 0.1515, 0.133, 0.1155, 0.0949},
    {0, 0.1495, 0.1363, 0.1165, 0.0946, 0.0731, 0.0501},
    {0, 0.1197, 0.1049, 0.0844, 0.0613, 0.0435, 0.0247},
    {0, 0.0927, 0.0757, 0.0557, 0.0361, 0.0207, 0.0077},
    {0, 0.0673, 0.0506, 0.0313, 0.0162, 0.0047, 0},
    {0, 0.0459, 0.0296, 0.0136, 0.0033, 0, 0},
    {0, 0.0289, 0.0135, 0.0022, 0, 0, 0},
    {0, 0.0157, 0.0033, 0, 0, 0, 0},
    {0, 0.0073, 0, 0, 0, 0, 0},
    {0, 0.0016, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
};
// Table H: x = 0.50, 0.55 .. 0.95, y = 0, 0.01 .. 0.19. Row 1 (y = 0) is the
// published row. The published rows for y > 0 are not available here: these
// rows scale the y dependence of the x = 0.5 column of table M to each x, the
// barrier vanishing at y = 1.84 B(x, 0) (y = 0.175 at x = 0.5, as in table M).
constexpr double kHighX[21][11] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.095, 0.075, 0.056, 0.038, 0.022, 0.012, 0.006, 0.002, 0.001, 0},
    {0, 0.086, 0.066, 0.047, 0.029, 0.013, 0.0045, 0.0003, 0, 0, 0},
    {0, 0.0771, 0.0571, 0.0381, 0.0201, 0.0073, 0.0006, 0, 0, 0, 0},
    {0, 0.0681, 0.0481, 0.0293, 0.015, 0.0034, 0, 0, 0, 0, 0},
    {0, 0.0591, 0.0393, 0.0242, 0.0099, 0.0002, 0, 0, 0, 0, 0},
    {0, 0.0502, 0.0342, 0.0191, 0.0065, 0, 0, 0, 0, 0, 0},
    {0, 0.0451, 0.0292, 0.0142, 0.0031, 0, 0, 0, 0, 0, 0},
    {0, 0.04, 0.0241, 0.0108, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0349, 0.0192, 0.0074, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0298, 0.0158, 0.0041, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0247, 0.0124, 0.001, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0213, 0.009, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0179, 0.0056, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0145, 0.0025, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0111, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0077, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0046, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.0015, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

struct BarrierTable {
  const double* cells;
  int columns;
};

double Cell(const BarrierTable& t, int row, int column) { return t.cells[row * t.columns + column]; }

// f(x, y) of a barrier table with the column offset c (0.999).
double InterpolateDropTable(double x, double y, double c) {
  const double gx = 20.0 * x + c;
  const int ix = static_cast<int>(gx);
  const double cx = gx - ix;
  BarrierTable table;
  int column;
  double gy;
  if (x <= 0.25) {
    table = {&kLowX[0][0], 7};
    column = ix;
    gy = std::clamp(10.0 * y + c, 1.0, 9.0);
  } else if (x <= 0.5) {
    table = {&kMiddleX[0][0], 7};
    column = ix - 5;
    gy = std::clamp(20.0 * y + c, 1.0, 11.0);
  } else {
    table = {&kHighX[0][0], 11};
    column = static_cast<int>(20.0 * std::min(x, 0.95) + c) - 10;
    gy = std::clamp(100.0 * y + c, 1.0, 19.0);
  }
  column = std::clamp(column, 0, table.columns - 2);
  const int iy = static_cast<int>(gy);
  const double dy = gy - iy;
  auto along = [&](int row) {
    return Cell(table, row, column) + cx * (Cell(table, row, column + 1) - Cell(table, row, column));
  };
  const double fa = along(iy);
  if (dy == 0) return fa;
  return fa + dy * (along(iy + 1) - fa);
}

}  // namespace

double FisRot(double A, double Z, double L) {
  if (!(A > 0)) return 0.0;
  const double I = (A - 2.0 * Z) / A;
  const double s = 1.0 - 1.7826 * I * I;
  const double x = Fissility(A, Z);
  const double Es = 17.9439 * std::pow(A, 2.0 / 3.0) * s;
  const double y = 1.9254 * L * L / (std::pow(A, 2.3333) * s);
  return Es * InterpolateDropTable(x, y, 0.999);
}

int FisRotVanishingL(double A, double Z) {
  for (int L = 0; L <= 300; ++L) {
    if (FisRot(A, Z, L) <= 0) return L;
  }
  return 301;
}

}  // namespace zefa
