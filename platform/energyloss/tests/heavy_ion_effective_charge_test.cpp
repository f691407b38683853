// The heavy-ion effective charge of the helium-based stopping against values of the published
// formula, with the special coefficient sets of beryllium and carbon targets.

#include <gtest/gtest.h>

#include "platform/energyloss/helium_based_stopping.h"

namespace zefa {
namespace {

// A row of the tables below: an ion and a target by atomic number, and the charge expected at that
// energy, always at most zIon.
struct Case {
  int zIon;
  int zTarget;
  double energy;  // MeV/u
  double charge;
};

// Takes a half-open range so that tables of different lengths share one loop. The tolerance is
// absolute, 0.01 charge units, or 0.02 % of 52.08; a row that misses it does not stop the rest.
void ExpectCharges(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_NEAR(HeavyIonEffectiveCharge(c->zIon, c->zTarget, c->energy), c->charge, 0.01)
        << "Z " << c->zIon << " in Z " << c->zTarget << " at " << c->energy << " MeV/u";
}

// At 10 MeV/u the charge falls steadily from 64.80 in beryllium to 52.08 in gold, but at 200 MeV/u
// carbon (88.30) lies below aluminium (88.54), so the order of the targets depends on the energy.
TEST(HeavyIonEffectiveCharge, UraniumInLightAndHeavyTargets) {
  const Case cases[] = {
      {92, 4, 10, 64.80},  {92, 4, 50, 82.33},  {92, 4, 100, 86.69},  {92, 4, 200, 89.42},
      {92, 4, 500, 91.21}, {92, 6, 10, 59.77},  {92, 6, 50, 79.74},   {92, 6, 100, 84.92},
      {92, 6, 200, 88.30}, {92, 6, 500, 90.70}, {92, 13, 10, 56.96},  {92, 13, 50, 78.48},
      {92, 13, 100, 84.59}, {92, 13, 200, 88.54}, {92, 13, 500, 91.08}, {92, 29, 10, 54.50},
      {92, 29, 50, 77.12}, {92, 29, 100, 83.75}, {92, 29, 200, 88.11}, {92, 29, 500, 90.96},
      {92, 79, 10, 52.08}, {92, 79, 50, 75.60}, {92, 79, 100, 82.76}, {92, 79, 200, 87.58},
      {92, 79, 500, 90.80},
  };
  ExpectCharges(std::begin(cases), std::end(cases));
}

// Here the target stays fixed and the ion varies: at 2.5 MeV/u oxygen keeps 92 % of its nuclear
// charge, xenon 51 %.
TEST(HeavyIonEffectiveCharge, LighterIonsInAluminium) {
  const Case cases[] = {
      {8, 13, 2.5, 7.332},   {8, 13, 5, 7.730},    {8, 13, 10, 7.914},   {8, 13, 50, 7.998},
      {8, 13, 100, 8.000},   {18, 13, 2.5, 13.546}, {18, 13, 5, 15.463}, {18, 13, 10, 16.757},
      {18, 13, 50, 17.896},  {18, 13, 100, 17.978}, {36, 13, 2.5, 21.487}, {36, 13, 5, 26.025},
      {36, 13, 10, 29.797},  {36, 13, 50, 34.810}, {36, 13, 100, 35.581}, {54, 13, 2.5, 27.488},
      {54, 13, 5, 34.272},   {54, 13, 10, 40.435}, {54, 13, 50, 50.309}, {54, 13, 100, 52.378},
  };
  ExpectCharges(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace zefa
