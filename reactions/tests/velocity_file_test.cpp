/*
 * Checks the velocity file's text for a 48Ca beam on beryllium: the order of its lines, the column
 * titles, the model names in six rows and the widths. Helpers split the text into lines and
 * tab-separated cells, so a value is addressed by row and column. Data rows start at index 3,
 * after the reaction, an empty line and the titles.
 */
#include "reactions/velocity_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/charge_state_setting.h"
#include "reactions/tests/calcium_on_beryllium.h"

namespace zefa {
namespace {

using testing::CalciumOnBeryllium;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Two tabs in a row give an empty cell, but a tab at the end of the line adds none.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

// 48Ca at 140 MeV/u on beryllium.
using VelocityFileTest = CalciumOnBeryllium;

TEST_F(VelocityFileTest, ReactionLineEmptyLineHeaderAndSixRows) {
  const std::string text = VelocityFileText(Creglage(16, 26), 140, "48Ca(140.0 MeV/u) + Be -> 42S");
  // Tested on the raw text, because Lines returns the same result with or without a final newline.
  EXPECT_NE(text.back(), '\n');
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "48Ca(140.0 MeV/u) + Be -> 42S");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Velocity\tMom.width\t vv0_mean\tvv0_peak\tsigma\tsigma_g\tsigmaL_g\tsigmaR_g\tAsymmetry\tSepEnergy");
  const char* rows[][2] = {{"Borrel", "Goldhaber"}, {"Morrissey", "Morrissey"}, {"Rami", "Friedman"},
                           {"Convol", "Qg"},        {"Convol", "dS"},            {"Convol", "Qg+dS"}};
  for (int i = 0; i < 6; ++i) {
    const std::vector<std::string> cells = Cells(lines[3 + i]);
    // The Convol rows have a tenth cell, under SepEnergy.
    ASSERT_EQ(cells.size(), i < 3 ? 9u : 10u) << lines[3 + i];
    EXPECT_EQ(cells[0], rows[i][0]);
    EXPECT_EQ(cells[1], rows[i][1]);
    EXPECT_EQ(cells[2][0], ' ');
    EXPECT_GT(std::stod(cells[4]), 0) << lines[3 + i];
  }
  // Goldhaber: 90 sqrt(42 x 6 / 47) MeV/c with mass numbers, nuclear masses in the model.
  EXPECT_NEAR(std::stod(Cells(lines[3])[4]), 208.4, 0.5);
}

TEST_F(VelocityFileTest, TheBeamHasZeroWidthsInEveryRow) {
  Creglage beam(20, 28);
  beam.SetSettingFlag(true);
  const std::vector<std::string> lines = Lines(VelocityFileText(beam, 140, "beam"));
  ASSERT_EQ(lines.size(), 9u);
  for (int i = 3; i < 9; ++i) {
    const std::vector<std::string> cells = Cells(lines[i]);
    // Cells 4 to 7 are the four sigma columns.
    for (int c = 4; c <= 7; ++c) EXPECT_EQ(std::stod(cells[c]), 0) << lines[i];
  }
  // Row 6 is the first Convol row; its Asymmetry cell holds the absent value.
  EXPECT_EQ(Cells(lines[6])[8], "-777.00");
}

}  // namespace
}  // namespace zefa
