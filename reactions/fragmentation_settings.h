#pragma once
// Program-wide parameters of the fragment velocity and momentum models and of
// the EPAX cross sections, as the options file holds them.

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
  // EPAX parameters
  double epaxNorm = 1.0;             // "EPAX_p_Norm"
  double epaxUn = 1.65;              // "EPAX_p_Un"
  double epaxUp0 = 1.788;            // "EPAX_p_Up0"
  double epaxUp1 = 0.004721;         // "EPAX_p_Up1"
  double epaxUp2 = -1.303e-5;        // "EPAX_p_Up2"
  int epaxH = 1;                     // "EPAX_p_H"
};

inline FragmentationSettings gFragmentationSettings;

}  // namespace zefa
