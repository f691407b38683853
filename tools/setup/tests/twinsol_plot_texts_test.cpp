/*
 * Checks the text lines printed with the two-solenoid plots and the velocity curves derived from a
 * tracked ray. The notes are built from the model alone, while the velocities need a transport to
 * have filled the curves first.
 */
#include "tools/setup/twinsol_plot_texts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/twin_solenoid.h"
#include "tools/setup/twinsol_file.h"
#include "tools/setup/twinsol_transport.h"

namespace zefa {
namespace {

TEST(TwinsolPlotTexts, NotesOfTheDefaultSetup) {
  G_twinsol model = NewTwinsolModel();
  const TwinsolNotes notes = TwinsolSetupNotes(model);
  EXPECT_EQ(notes[0],
            "40Ar18+   (E=10.00 MeV/u or Ptrans=0.304 GeV/c)    Emittance:1,20,1,20    Init.Ray:5,20,-5,25");
  EXPECT_EQ(notes[1], "1st SOL: L1=0.3m L2=0.3m Coil=0.6m B0=2.000T Efield=No");
  EXPECT_EQ(notes[2], "");
}

TEST(TwinsolPlotTexts, NotesOfEveryPart) {
  G_twinsol model = NewTwinsolModel();
  for (o_solenoid& coil : model.coils) coil.enabled = true;
  model.coils[1].electrode.on = true;
  model.absorberOn = true;
  model.absorberPosition = 1.25;
  model.chargeDifference = 2;
  const TwinsolNotes notes = TwinsolSetupNotes(model);
  // The first two coils share a line, and the third goes on the next one under its own name
  // together with the absorber. The position 1.25 appears as 1.2 because one decimal is printed.
  EXPECT_EQ(notes[1],
            "1st SOL: L1=0.3m L2=0.3m Coil=0.6m B0=2.000T Efield=No;    "
            "2nd SOL: L1=0.3m L2=0.3m Coil=0.6m B0=2.000T Efield=Yes");
  EXPECT_EQ(notes[2], "Defoc.Solenoid: L1=0.3m L2=0.3m Coil=0.6m B0=2.000T Efield=No;    Absorber: " +
                          model.absorber.GetText(2) + " L=1.2m ZmQ=2");
}

TEST(TwinsolPlotTexts, VelocitiesSplitBetaAlongTheRay) {
  G_twinsol model = NewTwinsolModel();
  // Without a coil the ray stays straight, so its start angles of 20 and 25 mrad hold at every
  // point.
  model.coils[0].enabled = false;
  TwinsolCurves curves;
  ComputeTwinsolTransport(model, curves);
  const auto v = TwinsolVelocities(curves);
  const double beta = curves.Tracked(kTrackedBeta).GetValue(5);
  const double tx = std::tan(0.020), ty = std::tan(0.025);
  // The slopes split beta: the part along z is beta / sqrt(1 + tx² + ty²), about 0.9995 beta here,
  // and the x and y parts are that times tx and ty.
  EXPECT_NEAR(v[2]->GetValue(5), beta / std::sqrt(1 + tx * tx + ty * ty), 1e-12);
  EXPECT_NEAR(v[0]->GetValue(5), v[2]->GetValue(5) * tx, 1e-12);
  EXPECT_NEAR(v[1]->GetValue(5), v[2]->GetValue(5) * ty, 1e-12);
  EXPECT_DOUBLE_EQ(v[3]->GetValue(5), beta);
  EXPECT_EQ(v[0]->GetN(), curves.Tracked(kTrackedBeta).GetN());
}

}  // namespace
}  // namespace zefa
