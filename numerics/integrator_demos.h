#pragma once
// Demonstrations of the integrators, written as text tables to a stream
// (standard output for the hidden commands of the main window).

#include <iostream>

namespace zefa {

// Logistic equation y' = 0.25 y (1 - y/20) and its exact solution from y(0) = 1.
void LogisticRate(double t, const double* y, double* yp);
double LogisticExact(double t);
// Harmonic oscillator y1' = y2, y2' = -y1.
void HarmonicRate(double t, const double* y, double* yp);

// RKF45: logistic equation in interval mode, oscillator in interval mode,
// logistic equation in single-step mode.
void TEST04(std::ostream& out = std::cout);
void TEST05(std::ostream& out = std::cout);
void TEST06(std::ostream& out = std::cout);

// The three-species stiff problem from 0 to 50 with the Rosenbrock and the
// extrapolation steps, in one-based and zero-based form.
void StiffDemoRosenbrock(std::ostream& out = std::cout);
void StiffDemo0Rosenbrock(std::ostream& out = std::cout);
void StiffDemoExtrapolation(std::ostream& out = std::cout);
void StiffDemo0Extrapolation(std::ostream& out = std::cout);
void EmptyDemo();

}  // namespace zefa
