#pragma once
// The two plot windows of the prefragment excitation dialog: the four
// excitation-energy models of a prefragment as functions of its mass ("Plot as
// f (A_pf)", seven plots: the E* distribution of the dialog's prefragment,
// mean and width of E*, temperature, the geometrical cross section, impact
// parameter and angular momentum) and of its charge ("Plot as f (Z_pf)", six
// plots). Prefragments of one mass are taken at their most probable Z; the
// models run on gFireball with the dialog's own method settings.

#include <array>
#include <string>

#include "deexcitation/prefragment_excitation.h"

namespace zefa {
class Celement;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

// The settings the dialog keeps to itself until OK.
struct ExcitationModelChoice {
  double holeDepth = 40;
  double meanTemperature = 13;
  PrefragmentSettings record;
};

inline constexpr int kExcitationModelCount = 4;
// The excitation-energy models by number, name and source.
extern const std::array<const char*, kExcitationModelCount> gExcitationModelNames;

// Mean E* and its width (MeV) of the prefragment under model 0..3 (A
// geometrical abrasion, B hole energies, C parametrised Gaussian, D
// exponential), both corrected by ThermalExcitationRatio.
struct ModelExcitation {
  double mean = 0;
  double sigma = 0;
};
ModelExcitation PrefragmentModelExcitation(int model, const Celement& prefragment, const ExcitationModelChoice& c);
// The most probable Z of a prefragment of mass A of gProjectile, 1..A.
int MostProbablePrefragmentZ(int A);
// The three note lines: the models' settings, with the choice's hole depth and temperature.
std::array<std::string, 3> ExcitationModelNotes(const ExcitationModelChoice& c);

TGraph* PlotExcitationByMass(const Celement& prefragment, const ExcitationModelChoice& c);
TGraph* PlotExcitationByCharge(const Celement& prefragment, const ExcitationModelChoice& c);

}  // namespace zefa::ui
