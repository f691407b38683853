/*
 * Checks the text listings of beam line matrices line by line, including column widths and blank
 * padding. One listing prints first-order, second-order and higher-order elements, with sections
 * left out when their pointer is null. The other weights the elements with the beam sizes and ends
 * in a summary that ranks the second-order terms against the first-order ones. Lines are addressed
 * by index from the front or the back, so an added or removed heading line shifts many
 * expectations.
 */
#include "beamline/transport_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zefa {
namespace {

TEST(TransportListing, ElementsAndCodes) {
  // A zero is printed as a bare 0 but padded to the same 13 characters as a number, which keeps
  // the columns aligned.
  EXPECT_EQ(TransportElement(0), "   0         ");
  EXPECT_EQ(TransportElement(1.5), "  +1.5000e+00");
  EXPECT_EQ(TransportElement(-2.25e-7), "  -2.2500e-07");
  HighOrderElement term;
  // The code starts with the output coordinate counted from 1, then gives the power of each of the
  // six inputs. Here x three times gives 300000; below, a, y and delta twice give 011002 for
  // output 4.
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
  // Without higher-order terms the listing ends with the last second-order row, row 6 of output 6.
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

// Weighted elements, the largest of each output with its index, and the status.
TEST(TransportListing, AberrationsWeightedByTheBeam) {
  OPTICAL_MATRIX first;
  first(kX, kA) = 0.5;  // x: 1 * beam(x) = 2 is larger than 0.5 * beam(a) = 1.5
  first(kA, kX) = -1;   // a: -1 * 2 = -2 ties 1 * beam(y) = 2 below: the first wins
  first(kA, kY) = 1;
  // A new matrix is the identity, so this diagonal 1 would weigh 1 * beam(a) = 3 and hide the tie
  // between x and y.
  first(kA, kA) = 0;
  SecondOrderMap second;
  ZeroSecondOrder(second);
  second[kX](kA, kX) = 1;     // T(x | a x): 1 * 3 * 2 = 6 = 3 h1: "VERY Critical"
  second[kX](kDelta, kDelta) = -0.2;  // -0.2 * 1 * 1, smaller
  second[kA](kY, kY) = 0.5;   // T(a | y y): 0.5 * 2 * 2 = 2 = h1: "Critical"
  second[kY](kY, kY) = 0.125; // T(y | y y): 0.5 against h1 = 2: blank
  const BEAM beam({2, 3, 2, 1, 1, 1});
  const std::vector<std::string> lines = AberrationListing("F1", kUnitMm, first, second, beam);
  EXPECT_EQ(lines[0], "Block: \"F1\"    Aberrations (Elements normalized on Phase Space)");
  EXPECT_EQ(lines[1], std::string(20, ' ') + "1st order : (a/b)*beam(b); 2nd order: (a/b/c)*beam(b)*beam(c)");
  EXPECT_EQ(lines[3], std::string(59, ' ') + "transport format [mm-mrad]");
  EXPECT_EQ(lines[7], "  1 [X]:    +2.0000e+00  +1.5000e+00   0            0            0            0         ");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  1   2:    +6.0000e+00   0         "), lines.end());
  // The summary has one row for each output at the very end, so its rows are counted from the back
  // and do not depend on the length of the sections above.
  const std::size_t n = lines.size();
  EXPECT_EQ(lines[n - 8], "       : index     value      |  index     value    |   status");
  // The index is the output followed by its inputs: 112 is T(x | a x), stored under (a, x) but
  // printed with the smaller input first. Its 6 reaches three times the first-order 2.
  EXPECT_EQ(lines[n - 6], "  1 [X]:  11     +2.00e+00    |   112    +6.00e+00  |  VERY Critical");
  EXPECT_EQ(lines[n - 5], "  2 [T]:  21     -2.00e+00    |   233    +2.00e+00  |  Critical");
  EXPECT_EQ(lines[n - 4], "  3 [Y]:  33     +2.00e+00    |   333    +5.00e-01  |   ");
  // An output without second-order terms shows index 000 and value 0, and its status stays blank.
  EXPECT_EQ(lines[n - 1], "  6 [D]:  66     +1.00e+00    |   000    +0.00e+00  |   ");
}

}  // namespace
}  // namespace zefa
