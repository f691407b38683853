/*
 * Holds the state shared by the numerical routines and prints their error reports without stopping
 * the program.
 */
#include "numerics/numerical_error.h"

#include <cstdio>

namespace zefa {

int16_t gNumericalErrorSwitch = 1;
int16_t gNumericalErrorRaised = 0;
int32_t gIntegrationWorkLimit = 50000;
int32_t gIntegrationWorkCount = 0;

void NumericalError(const char* message) {
  if (gNumericalErrorSwitch != 0) {
    std::fputs("Numerical Recipes run-time error...\n", stderr);
    std::fprintf(stderr, "%s\n", message);
  }
  // Raised even when the switch silences the text.
  gNumericalErrorRaised = 1;
}

}  // namespace zefa
