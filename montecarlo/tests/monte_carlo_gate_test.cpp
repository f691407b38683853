/*
 * Checks the gate that accepts or rejects rays, the component it looks at, and the settings and
 * name tables of ray files. GateTest builds a beam line whose blocks serve as valid, disabled,
 * unreachable or deleted targets for a gate's block, start and stop pointers. A pointer that
 * validation or code lookup cannot accept falls back to gStripperBlock, so many expectations
 * compare with it. Whether such a fallback also switches the gate off depends on whether the
 * component's type uses that pointer. The last two tests need no beam line.
 */
#include "montecarlo/monte_carlo_gate.h"

#include <gtest/gtest.h>

#include <string>

#include "beamline/tests/line_fixture.h"
#include "montecarlo/parameter_names.h"
#include "montecarlo/ray_file_settings.h"

namespace zefa {
namespace {

using testing::LineTest;

// Target, stripper, D1, W1, D2, W2, a disabled drift, a Faraday cup and a
// material block behind it.
class GateTest : public LineTest {
 protected:
  // The base SetUp runs first so that target and stripper precede these blocks. The order of the
  // calls matters: it makes d2_ the block named "D2" and puts behindCup_ after the cup, where
  // validation refuses it.
  void SetUp() override {
    LineTest::SetUp();
    d1_ = Add(kDipoleBlock);
    w1_ = Add(kWedgeBlock);
    d2_ = Add(kDipoleBlock);
    w2_ = Add(kWedgeBlock);
    disabled_ = AddDrift(1.0);
    disabled_->SetEnabled(false);
    cup_ = Add(kFaradayCupBlock);
    behindCup_ = Add(kMaterialBlock);
  }
  BLOCK* d1_ = nullptr;
  BLOCK* w1_ = nullptr;
  BLOCK* d2_ = nullptr;
  BLOCK* w2_ = nullptr;
  BLOCK* disabled_ = nullptr;
  BLOCK* cup_ = nullptr;
  BLOCK* behindCup_ = nullptr;
};

// All three pointers start at the stripper instead of null, so a new gate already refers to a
// block of the line. An unset code is an empty string, hence the test of its first character.
TEST_F(GateTest, NewGateWatchesXAtTheStripper) {
  const o_gate gate;
  EXPECT_EQ(gate.low, -100);
  EXPECT_EQ(gate.high, 100);
  EXPECT_EQ(gate.Condition(), kGateAbsent);
  EXPECT_FALSE(gate.IsInUse());
  EXPECT_FALSE(gate.IsActive());
  EXPECT_EQ(gate.component.type, 0);
  EXPECT_EQ(gate.component.rf, 0);
  for (BLOCK* b : {gate.component.block, gate.component.start, gate.component.stop}) EXPECT_EQ(b, gStripperBlock);
  for (const auto& code : gate.component.codes) EXPECT_EQ(code[0], '\0');
}

// Two independent switches must agree: the in-use flag and a condition other than kGateAbsent.
// Taking either away makes the gate inactive without touching the other.
TEST_F(GateTest, ActiveWhenInUseWithACondition) {
  o_gate gate;
  gate.SetCondition(kGateNot);
  EXPECT_FALSE(gate.IsActive());
  gate.SetInUse(1);
  EXPECT_TRUE(gate.IsActive());
  gate.SetCondition(kGateAbsent);
  EXPECT_FALSE(gate.IsActive());
}

// The values just outside differ from the limits by only 1e-7, so a tolerance of that size in
// Contains would fail here.
TEST_F(GateTest, LimitsAreInclusive) {
  o_gate gate;
  gate.low = -2.5;
  gate.high = 4;
  struct Case { double value; bool inside; };
  const Case cases[] = {{-2.5, true}, {4, true}, {0, true}, {-2.5000001, false}, {4.0000001, false}};
  for (const Case& c : cases) EXPECT_EQ(gate.Contains(c.value), c.inside) << c.value;
}

// Each case spoils or keeps one pointer and follows both results of Validate: the pointer and the
// condition. They are separate: an empty start under type 0 is replaced by the stripper, yet the
// gate stays kGateAnd because type 0 looks at the block only.
TEST_F(GateTest, ValidateBringsTheGateInLineWithTheBeamLine) {
  // Add no block to the line after the delete: a new one could receive the same address, and the
  // "deleted" cases would then find a live block.
  BLOCK* deleted = AddDrift(2.0);
  delete deleted;  // only its address is left
  using W = TransPlot_component::Which;
  struct Case {
    const char* what;
    int type;
    W which;
    BLOCK* block;
    int condition;      // after validation
    bool toStripper;    // the pointer was replaced
  };
  // Time of flight and flight length depend on start and stop, the other types here on block. A
  // bad pointer that the type depends on turns kGateAnd into kGateAbsent; a bad one it does not
  // depend on is only replaced.
  const Case cases[] = {
      {"kept", 0, TransPlot_component::kBlock, d2_, kGateAnd, false},
      {"cup itself", 0, TransPlot_component::kBlock, cup_, kGateAnd, false},
      {"empty block", 0, TransPlot_component::kBlock, nullptr, kGateAbsent, true},
      {"deleted block", 5, TransPlot_component::kBlock, deleted, kGateAbsent, true},
      {"behind the cup", 7, TransPlot_component::kBlock, behindCup_, kGateAbsent, true},
      {"disabled", 7, TransPlot_component::kBlock, disabled_, kGateAbsent, true},
      {"empty start not needed", 0, TransPlot_component::kStart, nullptr, kGateAnd, true},
      {"behind the cup not needed", 0, TransPlot_component::kStop, behindCup_, kGateAnd, true},
      {"empty start of ToF", kMCTimeOfFlight, TransPlot_component::kStart, nullptr, kGateAbsent, true},
      {"deleted stop of length", kMCFlightLength, TransPlot_component::kStop, deleted, kGateAbsent, true},
      {"block of ToF not needed", kMCTimeOfFlight, TransPlot_component::kBlock, nullptr, kGateAnd, true},
      {"stop of ToF kept", kMCTimeOfFlight, TransPlot_component::kStop, w2_, kGateAnd, false},
  };
  for (const Case& c : cases) {
    o_gate gate;
    gate.SetCondition(kGateAnd);
    gate.component.type = c.type;
    // Pointer gives access to the member itself, so this assignment changes the gate. The other
    // two pointers keep the stripper from the constructor, which leaves one possible cause for
    // each result.
    gate.component.Pointer(c.which) = c.block;
    EXPECT_EQ(gate.Validate(true), c.condition) << c.what;
    EXPECT_EQ(gate.Condition(), c.condition) << c.what;
    EXPECT_EQ(gate.component.Pointer(c.which), c.toStripper ? gStripperBlock : c.block) << c.what;
  }
}

// The gate never gets a condition, so it is kGateAbsent throughout. The type tells the two calls
// apart: 40 survives Validate(false) and becomes 0 after Validate(true).
TEST_F(GateTest, ValidateWithoutConditionStillDropsDeletedBlocks) {
  o_gate gate;
  gate.component.type = 40;
  gate.component.block = behindCup_;
  BLOCK* deleted = AddDrift(2.0);
  gate.component.stop = deleted;
  delete deleted;
  EXPECT_EQ(gate.Validate(false), kGateAbsent);
  EXPECT_EQ(gate.component.type, 40);
  EXPECT_EQ(gate.Validate(true), kGateAbsent);
  EXPECT_EQ(gate.component.type, 0);
  EXPECT_EQ(gate.component.block, behindCup_);  // harmless while the gate is off
  EXPECT_EQ(gate.component.stop, gStripperBlock);
}

// A code is a kind letter followed by the ordinal of the block among its kind, so "D2" finds the
// second dipole. A well-formed code with no such block, such as "W3" in a line with two wedges,
// resolves to the stripper, as does "D" without an ordinal.
TEST_F(GateTest, CodesNameBlocksByKindAndOrdinal) {
  TransPlot_component c(0, nullptr, nullptr, nullptr);
  struct Case { const char* code; BLOCK* block; };
  const Case cases[] = {{"D2", d2_}, {"W1", w1_}, {"W3", gStripperBlock}, {"A1", cup_},
                        {"", gStripperBlock}, {"T1", gStripperBlock}, {"D", gStripperBlock}};
  for (const Case& k : cases) {
    c.SetCode(TransPlot_component::kStart, k.code);
    c.ResolveBlocks();
    EXPECT_EQ(c.start, k.block) << k.code;
    // Only the start code was set. ResolveBlocks handles all three pointers, so the null block
    // with its unset code becomes the stripper as well.
    EXPECT_EQ(c.block, gStripperBlock) << k.code;
  }
  c.block = w2_;
  c.start = d1_;
  // A null pointer still gets a code when stored: "R1". The codes are held in the order block,
  // start, stop.
  c.stop = nullptr;
  c.StoreCodes();
  EXPECT_STREQ(c.codes[0].data(), "W2");
  EXPECT_STREQ(c.codes[1].data(), "D1");
  EXPECT_STREQ(c.codes[2].data(), "R1");
  // A code that is too long is dropped as a whole. Cutting it short could leave a valid name such
  // as "D1" that selects the wrong block.
  c.SetCode(TransPlot_component::kStop, "D1234");
  EXPECT_STREQ(c.codes[2].data(), "");
}

// The values set here differ from those of a new gate, so a field missed by the assignment would
// show its default in the copy.
TEST_F(GateTest, CopiesTakeEveryField) {
  o_gate gate;
  gate.low = 1;
  gate.high = 2;
  gate.SetInUse(1);
  gate.SetCondition(kGateNot);
  gate.component.type = 16;
  gate.component.rf = 1;
  gate.component.start = d1_;
  gate.component.SetCode(TransPlot_component::kStop, "W2");
  o_gate copy;
  copy = gate;
  EXPECT_EQ(copy.low, 1);
  EXPECT_EQ(copy.high, 2);
  EXPECT_TRUE(copy.IsActive());
  EXPECT_EQ(copy.Condition(), kGateNot);
  EXPECT_EQ(copy.component.type, 16);
  EXPECT_EQ(copy.component.rf, 1);
  EXPECT_EQ(copy.component.start, d1_);
  EXPECT_STREQ(copy.component.codes[2].data(), "W2");
}

// Mode 0 leaves the field count at 3, while mode 2 replaces the layout with 15 fields. A negative
// mode is ignored and the previous one stays.
TEST(RayFileSettingsTest, OutputModesAboveZeroWriteInputRays) {
  s_RayFileData rays;
  rays.fieldCount = 3;
  rays.SetOutputMode(0);
  EXPECT_EQ(rays.fieldCount, 3);
  rays.SetOutputMode(2);
  EXPECT_EQ(rays.outputMode, 2);
  EXPECT_EQ(rays.locationCount, 1);
  EXPECT_EQ(rays.spatialUnit, 0);
  EXPECT_EQ(rays.eventNumberColumn, 0);
  EXPECT_EQ(rays.allRays, 0);
  EXPECT_EQ(rays.fieldCount, 15);
  // Id 32 is the empty column "0 (empty)", used as a filler between the quantities; the ids index
  // gRayFileFieldNames.
  const std::array<int, kRayFileFieldCount> expected = {25, 26, 27, 0, 32, 1, 32, 2, 32, 3, 32, 7, 32, 13, 32};
  EXPECT_EQ(rays.fieldIds, expected);
  rays.SetOutputMode(-1);  // not stored
  EXPECT_EQ(rays.outputMode, 2);
}

// The tables are indexed by the same numbers that serve as component type and field id, so
// inserting an entry in the middle would shift the meaning of stored numbers. Runs of spaces
// inside the names are part of the expected text.
TEST(ParameterNamesTest, TablesOfQuantitiesAndColumns) {
  struct Case { int type; const char* name; const char* shortName; const char* unit; };
  const Case cases[] = {{0, "X [mm]", "X", "mm"},
                        {4, "dP/P [%]", "dP", "%"},
                        {16, "Time of flight [ns]", "ToF", "ns"},
                        {17, "Length [m]", "L", "m"},
                        {18, "Velocity   [cm/ns]", "V", "cm/ns"},
                        {22, "Velocity_XY [cm/ns]", "Vxy", "cm/ns"},
                        {31, "A-3q", "A-3q", " "}};
  for (const Case& c : cases) {
    EXPECT_STREQ(gMCParameterNames[c.type], c.name);
    EXPECT_STREQ(gMCParameterShortNames[c.type], c.shortName);
    EXPECT_STREQ(gMCParameterUnits[c.type], c.unit);
  }
  struct Field { int id; const char* name; };
  const Field fields[] = {{0, "X [cm]"}, {9, "Momentum [GeV/c]"}, {13, "Time from Target [ns]"},
                          {26, "N  (neutron number)"}, {32, "0 (empty)"}};
  for (const Field& f : fields) EXPECT_STREQ(gRayFileFieldNames[f.id], f.name);
  EXPECT_EQ(gRayFileSeparators[0].character, '\t');
  EXPECT_STREQ(gRayFileSeparators[3].name, "space");
}

}  // namespace
}  // namespace zefa
