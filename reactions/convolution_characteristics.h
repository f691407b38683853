#pragma once
// The characteristics of the convolution model of the parallel momentum
// distribution, in the order its plots number them.

#include <array>

namespace zefa {

inline constexpr int kConvolutionCharacteristicCount = 10;

inline constexpr std::array<const char*, kConvolutionCharacteristicCount> gConvolutionCharacteristicNames = {
    "v/v0: mean", "v/v0: peak", "FWHM*g",    "sigma*g",   "sigma",
    "PsigmaL*g",  "PsigmaR*g",  "Asymmetry", "SepEnergy", "tau"};

}  // namespace zefa
