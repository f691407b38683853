/*
 * Checks the numbers and messages that accompany the Rutherford scattering plots. One computed
 * scattering serves as input, and its sigma is overwritten to steer the zoom and the lower marker
 * while the curve itself stays the same. The message functions are checked from tables in which a
 * null pointer means that there is nothing to report.
 */
#include "engine/rutherford_plot_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "matter/tests/energy_loss_fixtures.h"
#include "reactions/compound_scattering.h"

namespace zefa {
namespace {

using testing_fixtures::Element;
using testing_fixtures::Ion;

TEST(RutherfordPlotFigures, ZoomEndsAtOneAndAHalfRmsPlusTwoOrAtTheEnd) {
  RuthDistr scattering(Ion(6, 12), 30, Element(79), 10, 90.0, 2.0);
  // Must hold before going on, because the curve behind scattering.total is dereferenced next.
  ASSERT_EQ(scattering.GetStatus(), kRuthUsable);
  const double xMax = scattering.total->HighX() + 1.0;
  struct Case { double rms; double zoomEnd; };
  // An rms of 0.5 gives 1.5 x 0.5 + 2 = 2.75 and 2.0 gives 5.0; an rms as large as xMax would
  // overshoot the plot, so the zoom ends at xMax.
  for (const Case& c : {Case{0.5, 2.75}, Case{2.0, 5.0}, Case{xMax, xMax}}) {
    scattering.sigma = c.rms;
    const RutherfordPlotFigures f = ComputeRutherfordFigures(scattering);
    EXPECT_DOUBLE_EQ(f.xMax, xMax);
    EXPECT_DOUBLE_EQ(f.zoomEnd, std::min(c.zoomEnd, xMax)) << c.rms;
    EXPECT_DOUBLE_EQ(f.zoomValue, scattering.total->Interpolate(f.zoomEnd, kInterpolateLinear, true));
    EXPECT_DOUBLE_EQ(f.markerLow, 1.18 * c.rms);
    EXPECT_DOUBLE_EQ(f.markerHigh, scattering.grazingLabAngle[0]);
  }
  // The sigma still has the value of the last loop pass, xMax.
  const RutherfordPlotFigures f = ComputeRutherfordFigures(scattering);
  EXPECT_GT(f.probabilityLow, 0);
  EXPECT_LT(f.probabilityLow, f.probabilityHigh);
  EXPECT_NEAR(f.stragglingShare + f.tailShare, 1.0, 1e-12);
  // The two shares split the sum of Gaussian and tail, so they must add up to 1.
  EXPECT_DOUBLE_EQ(f.tailShare, scattering.tailSum / (scattering.gaussIntegral + scattering.tailSum));
}

TEST(RutherfordPlotFigures, StatusMessages) {
  struct Case { int status; const char* text; };
  const Case cases[] = {{kRuthNoEnergy, "Wrong beam energy!"},
                        {kRuthNoThickness, "Zero thickness target!"},
                        {kRuthIonStops, "The target is too thick!"},
                        {kRuthNoStraggling, "Wrong AngStraggling!\n not used, or factor 0?"},
                        {kRuthUsable, nullptr},
                        {0, nullptr},
                        {kRuthNoTail, nullptr}};
  for (const Case& c : cases) {
    const char* text = RutherfordStatusMessage(c.status);
    // Null is mapped to an empty string on both sides, because a std::string must not be built
    // from a null pointer.
    EXPECT_EQ(text ? std::string(text) : "", c.text ? std::string(c.text) : "") << c.status;
  }
}

TEST(RutherfordPlotFigures, ShareWarnings) {
  struct Case { double share; const char* caption; };
  // A share of exactly 0 has its own warning. The upper limit is strict: 0.5 passes, and the next
  // larger double is already an error.
  const Case cases[] = {{0.0, "Check energy"}, {0.3, nullptr}, {0.5, nullptr},
                        {std::nextafter(0.5, 1.0), "Error!"}, {1.0, "Error!"}};
  for (const Case& c : cases) {
    const RutherfordShareMessage m = RutherfordShareWarning(c.share);
    EXPECT_EQ(m.caption ? std::string(m.caption) : "", c.caption ? std::string(c.caption) : "") << c.share;
    // Caption and text are either both set or both null.
    EXPECT_EQ(m.text == nullptr, c.caption == nullptr);
  }
  EXPECT_STREQ(RutherfordShareWarning(0.75).text,
               "Very large Rutherford scattering contribution!\nCheck Angular straggling model");
}

}  // namespace
}  // namespace zefa
