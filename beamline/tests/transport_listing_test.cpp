#include "beamline/transport_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zefa {
namespace {

TEST(TransportListing, ElementsAndCodes) {
  EXPECT_EQ(TransportElement(0), "   0         ");
  EXPECT_EQ(TransportElement(1.5), "  +1.5000e+00");
  EXPECT_EQ(TransportElement(-2.25e-7), "  -2.2500e-07");
  HighOrderElement term;
  term.Set(3, kX, kUnitCm, {kX, kX, kX, 0, 0, 0}, 0.9);
  EXPECT_EQ(CosyCode(term), "1-300000");
  term.Set(4, kB, kUnitCm, {kA, kY, kDelta, kDelta, 0, 0}, 0.9);
  EXPECT_EQ(CosyCode(term), "4-011002");
}

TEST(TransportListing, SectionsOfALocalListing) {
  OPTICAL_MATRIX first;
  first.SetUnitFlag(kUnitCm);
  first(kX, kA) = 1.5;
  SecondOrderMap second;
  ZeroSecondOrder(second);
  SetSecondOrderUnit(second, kUnitCm);
  second[kA](kY, kX) = -3;
  HighOrderList terms;
  HighOrderElement term;
  term.Set(3, kX, kUnitCm, {kX, kX, kX, 0, 0, 0}, 0.5);
  terms.Add(term);
  TransportListingInput input{"Q1", true, kUnitCm, &first, &second, &terms};
  const std::vector<std::string> lines = TransportListing(input);
  EXPECT_EQ(lines[0], "Block: \"Q1\"    Matrices: \"LOCAL\"");
  EXPECT_EQ(lines[1], std::string(59, ' ') + "transport format [cm-mrad]");
  EXPECT_EQ(lines[3], std::string(24, ' ') + "* TRANSFORM 1 *");
  EXPECT_EQ(lines[5], "  1 [X]:    +1.0000e+00  +1.5000e+00   0            0            0            0         ");
  EXPECT_EQ(lines[11], " ");
  EXPECT_EQ(lines[12], std::string(87, '-'));
  // Second order of output a: row y holds its columns 1..3.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  2   3:    -3.0000e+00   0            0         "), lines.end());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(87, '-')), 1 + 5 + 1);
  EXPECT_EQ(lines.back(), "          1    3     X / XXX     1-300000   +5.0000e-01");
  input.local = false;
  input.terms = nullptr;
  input.unit = kUnitMm;
  const std::vector<std::string> global = TransportListing(input);
  EXPECT_EQ(global[1], std::string(59, ' ') + "transport format [mm-mrad]");
  EXPECT_EQ(global.back().substr(0, 9), "  6   6: ");

  // Without the block line, with exact ones, first order only.
  input.blockLine = false;
  input.exactOnes = true;
  input.second = nullptr;
  const std::vector<std::string> first_only = TransportListing(input);
  EXPECT_EQ(first_only[0], " ");
  EXPECT_EQ(first_only[1], std::string(87, '-'));
  EXPECT_EQ(first_only[7], "  1 [X]:     1           +1.5000e+00   0            0            0            0         ");
  EXPECT_EQ(first_only.back(), " ");
  EXPECT_EQ(first_only[first_only.size() - 2], std::string(87, '-'));
  EXPECT_EQ(std::count(first_only.begin(), first_only.end(), std::string(24, ' ') + "* TRANSFORM 2 *"), 0);
}

}  // namespace
}  // namespace zefa
