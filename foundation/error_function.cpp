#include "foundation/error_function.h"

#include <array>
#include <cmath>
#include <span>

#include "foundation/interpolation.h"

namespace zefa {
namespace {

// erf at 0..0.4 in steps of 0.02, then 0.5..5.3 in steps of 0.1.
const std::array<TablePoint, 70>& ErfTable() {
  static const std::array<TablePoint, 70> table = [] {
    std::array<TablePoint, 70> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const double x = i <= 20 ? static_cast<double>(i) / 50 : static_cast<double>(i - 16) / 10;
      t[i] = {x, std::erf(x)};
    }
    return t;
  }();
  return table;
}

// erfc at 4.1..20.0 in steps of 0.1.
const std::array<TablePoint, 160>& ErfcTable() {
  static const std::array<TablePoint, 160> table = [] {
    std::array<TablePoint, 160> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const double x = static_cast<double>(i + 41) / 10;
      t[i] = {x, std::erfc(x)};
    }
    return t;
  }();
  return table;
}

// Table lookup that also answers on the first abscissa (the table
// interpolation leaves that point out).
double LookUp(std::span<const TablePoint> table, double a, bool logarithmic) {
  if (a == table.front().x) return table.front().y;
  return InterpolateTable(a, table, logarithmic);
}

constexpr double kErfcTableStart = 4.1;
constexpr double kTableEnd = 19.9;  // beyond: erf = 1 and erfc = 0 in double precision

}  // namespace

double Erf(double x) {
  const double sign = x >= 0 ? 1 : -1;
  const double a = std::abs(x);
  if (a > kTableEnd) return sign;
  if (a >= kErfcTableStart) return sign * (1 - LookUp(ErfcTable(), a, true));
  return sign * LookUp(ErfTable(), a, false);
}

double Erfc(double x) {
  const double a = std::abs(x);
  if (a > kTableEnd) return x > 0 ? 0 : 2;
  if (a >= kErfcTableStart) {
    const double upper = LookUp(ErfcTable(), a, true);
    return x < 0 ? 2 - upper : upper;
  }
  const double sign = x >= 0 ? 1 : -1;
  return 1 - sign * LookUp(ErfTable(), a, false);
}

}  // namespace zefa
