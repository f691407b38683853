#include <cfloat>
#include <cmath>
#include <vector>

#include "tools/fitting/levmar.h"

namespace zefa {

// All parameters move at once by sqrt(eps) |p_k| (sqrt(eps) for p_k = 0); the
// change of h_i is compared with the one the Jacobian predicts, and the number
// of digits they share, over the digits a difference can show, is err[i].
void dlevmar_chkjac(LevmarFunction func, LevmarJacobian jacf, const double* p, int m, int n, void* adata,
                    double* err) {
  const double eps = std::sqrt(DBL_EPSILON);
  const double epsf = 100 * DBL_EPSILON;
  const double epslog = std::log10(eps);
  std::vector<double> q(p, p + m), moved(m), hx(n), hxMoved(n), jac(static_cast<std::size_t>(n) * m);
  for (int k = 0; k < m; ++k) moved[k] = p[k] + eps * (p[k] == 0 ? 1 : std::fabs(p[k]));
  func(q.data(), hx.data(), m, n, adata);
  jacf(q.data(), jac.data(), m, n, adata);
  func(moved.data(), hxMoved.data(), m, n, adata);
  for (int i = 0; i < n; ++i) {
    double predicted = 0;
    // The step as it was taken, not as it was meant: p + eps |p| is rounded.
    for (int k = 0; k < m; ++k) predicted += (moved[k] - p[k]) / eps * jac[i * m + k];
    double mismatch = 1;
    const double change = hxMoved[i] - hx[i];
    if (hx[i] != 0 && hxMoved[i] != 0 && std::fabs(change) >= epsf * std::fabs(hx[i]))
      mismatch = eps * std::fabs(change / eps - predicted) / (std::fabs(hx[i]) + std::fabs(hxMoved[i]));
    err[i] = 1;
    if (mismatch > DBL_EPSILON && mismatch < eps) err[i] = (std::log10(mismatch) - epslog) / epslog;
    if (mismatch >= eps) err[i] = 0;
  }
}

}  // namespace zefa
