#pragma once
// The parameters of the excitation-energy fit (which of them are fitted and
// within which bounds) and the ".fitset" file that keeps them together with
// the analysis weights, the last Z, the local line and the solver settings.
//
// The eight parameters, in the order of the solver's vector: the <E*>
// coefficients 0..2, the sigma coefficients 0..2, the amplitude factor of the
// abrasion-ablation cross sections and the thermalisation time coefficient.

#include <array>
#include <optional>
#include <string>

#include "tools/fitting/fit_settings.h"

namespace zefa {

inline constexpr int kAAFitParameterCount = 8;
inline constexpr int kAAFactorParameter = 6;
inline constexpr int kTimeCoefParameter = 7;

struct AAFitSettings {
  std::array<double, 6> energyBounds = {0.0, 10.0, -2.0, 15.0, 30.0, 2.0};  // lower 0..2, upper 0..2
  std::array<double, 6> sigmaBounds = {0.0, 4.0, -2.0, 10.0, 20.0, 2.0};
  std::array<unsigned char, 3> energyUse = {0, 1, 0};
  std::array<unsigned char, 3> energyBoundUse = {1, 1, 1};
  std::array<unsigned char, 3> sigmaUse = {0, 1, 0};
  std::array<unsigned char, 3> sigmaBoundUse = {1, 1, 1};
  std::array<double, 2> aaFactorBounds = {0.5, 1.5};
  unsigned char aaFactorUse = 0;
  unsigned char aaFactorBoundUse = 1;
  std::array<double, 2> timeCoefBounds = {0.1, 10.0};
  unsigned char timeCoefUse = 0;
  unsigned char timeCoefBoundUse = 1;

  // By parameter 0..7.
  unsigned char& Use(int parameter);
  unsigned char& BoundUse(int parameter);
  double& Lower(int parameter);
  double& Upper(int parameter);
  bool operator==(const AAFitSettings&) const = default;
};

inline AAFitSettings gAAFitSettings;

// Everything a ".fitset" file holds.
struct AAFitFile {
  AAFitSettings fit;
  std::array<double, 4> weights{};
  int divide = 1;
  int lastZ = 1;
  int lineKind = 0;
  int lineValue = 1;
  LevmarSettings levmar;
};

// The file's values from the program-wide records.
AAFitFile CurrentAAFitFile();
// Into the program-wide records; the line value goes to both copies.
void ApplyAAFitFile(const AAFitFile& file);
// The file's text, its keys in their fixed order.
std::string AAFitFileText(const AAFitFile& file);
// The file read over inMemory: a missing bound keeps its value in memory,
// every other missing key takes its reading default. Nullopt, with `fault`
// saying why, when the file cannot be read or a value breaks its check (a
// number not finite, a lower bound above its upper one, a weight below 0, an
// iteration count or solver option outside its dialog's range, a last Z
// outside the elements).
std::optional<AAFitFile> ReadAAFitFile(const std::string& path, const AAFitFile& inMemory,
                                       std::string* fault = nullptr);

}  // namespace zefa
