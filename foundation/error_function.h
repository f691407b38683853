#pragma once
// The error function and its complement, interpolated in tables of the
// standard values: erf on 0..5.3, erfc (logarithmically) on 4.1..20.

namespace zefa {

double Erf(double x);
double Erfc(double x);

}  // namespace zefa
