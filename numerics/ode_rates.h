#pragma once
// The derivative routine of the ODE integrators: f(t, y, yp) writes dy/dt at
// (t, y) into yp; y and yp hold one value per equation.

namespace zefa {

using OdeRates = void (*)(double t, const double* y, double* yp);

}  // namespace zefa
