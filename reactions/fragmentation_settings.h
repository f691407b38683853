#pragma once
// Program-wide parameters of the fragment velocity and momentum models, as
// the options file holds them (the EPAX coefficients are gEpaxUserCoefficients).

namespace zefa {

struct FragmentationSettings {
  // Fragment velocity
  double velocityRatio = 1.0;        // "V0": constant velocity ratio of model 0
  int velocityExceed = 1;            // "VelocityExceed": the ratio may not exceed the two-body ratio
  double velocityShift = 0.0;        // "ShiftVV0"
  double bindingEnergy = 8.0;        // "BindingEnergyVV0", MeV
  // Momentum widths, MeV/c
  double goldhaberSigma0 = 90.0;     // "Sigma0"
  double morrisseySigma = 87.0;      // "SigmaM"
  double sigmaD = 200.0;             // "SigmaD"
  double convolutionSigma = 120.0;   // "SigmaConvol": Gaussian part of the convolution model
};

inline FragmentationSettings gFragmentationSettings;

}  // namespace zefa
