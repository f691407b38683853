/*
 * Checks how a material is written to and read from a section of an ini file: one "detector" line
 * for the layer, then one "ingradient" line per component. Small helpers build a material, read
 * one from a text and compare its properties, and the tests use them for the exact text, the round
 * trip, defaults, short lines and a missing section head line. Files live in a TempFolder made for
 * the test.
 */
#include "settings/compound_ini.h"

#include <gtest/gtest.h>

#include "foundation/element_tables.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

// The layer properties the "detector" line carries.
struct Layer {
  // The unit's code as it stands in the second field of the line; the tests show 0 for kMicron and
  // 1 for kMgPerCm2.
  int unit;
  double thickness;
  double angle;
  bool gas;
};

void ExpectLayer(const Compound& material, const Layer& layer) {
  EXPECT_EQ(material.GetUnit(), layer.unit);
  EXPECT_DOUBLE_EQ(material.GetThicknessInCurrentUnit(), layer.thickness);
  EXPECT_DOUBLE_EQ(material.GetAngle(), layer.angle);
  EXPECT_EQ(material.IsGas(), layer.gas);
}

// The index is added to each message, since the same four checks run for several components.
void ExpectComponent(const Compound& material, int i, int z, int atoms, double mass) {
  EXPECT_TRUE(material.IsComponentUsed(i)) << i;
  EXPECT_EQ(material.GetComponentZ(i), z) << i;
  EXPECT_EQ(material.GetComponentAtoms(i), atoms) << i;
  EXPECT_DOUBLE_EQ(material.GetComponentMass(i), mass) << i;
}

void SetComponent(Compound& material, int i, int z, int atoms, double mass) {
  material.SetComponentUsed(i, true, false);
  material.SetComponentZ(i, z, false);
  material.SetComponentAtoms(i, atoms, false);
  material.SetComponentMass(i, mass);
}

// Isobutane-like gas of carbon and hydrogen, 10 mg/cm2, written with its density.
Compound DetectorGas() {
  // Density is set last, after the components and the gas state, so that the value written is the
  // 0.0024 the tests expect.
  Compound gas(6, 10, kMgPerCm2);
  SetComponent(gas, 0, 6, 1, 12.011);
  SetComponent(gas, 1, 1, 10, 1.008);
  gas.SetGas();
  gas.SetDensity(0.0024);
  return gas;
}

// Reads section [M] of a file holding the text into the material.
bool ReadFromText(const std::string& text, Compound& material) {
  TempFolder folder;
  return ReadCompoundIni(folder.Write("a.ini", text), "M", material);
}

TEST(CompoundIni, WritesTheMaterialLines) {
  TempFolder folder;
  Compound gas = DetectorGas();
  // Slot 2 stays unused, so slot 3 is the third used component and must appear as ingradient3, not
  // ingradient4. The density is set again afterwards, as in DetectorGas, because the expected line
  // holds 0.0024.
  SetComponent(gas, 3, 6, 4, 12.011);  // numbered by used component
  gas.SetDensity(0.0024);
  ASSERT_TRUE(WriteCompoundIni(folder / "a.isol", "Material_01", gas));
  EXPECT_EQ(folder.Read("a.isol"),
            "[Material_01]\n"
            "detector=3,1,10,0.0024,0.000,1  ; Number,State,Thickness,density,angle,SolidGas\n"
            "ingradient1=6,1,12.011   ; Z,Atoms,Mass\n"
            "ingradient2=1,10,1.008   ; Z,Atoms,Mass\n"
            "ingradient3=6,4,12.011   ; Z,Atoms,Mass\n");
}

TEST(CompoundIni, ReadsBackWhatWasWritten) {
  TempFolder folder;
  Compound written = DetectorGas();
  written.SetAngle(30);
  ASSERT_TRUE(WriteCompoundIni(folder / "a.isol", "MSP144", written));

  // The target starts with another element, thickness and unit and with slot 2 in use, so a value
  // that reading fails to replace shows up. The file lists two components, so slot 2 must end
  // unused.
  Compound read(13, 100, kMicron);
  SetComponent(read, 2, 26, 1, 55.845);
  ASSERT_TRUE(ReadCompoundIni(folder / "a.isol", "MSP144", read));
  EXPECT_EQ(read.UsedComponentCount(), 2);
  EXPECT_FALSE(read.IsComponentUsed(2));
  ExpectLayer(read, {kMgPerCm2, 10, 30, true});
  EXPECT_DOUBLE_EQ(read.GetDensity(), 0.0024);  // applied after the components
  ExpectComponent(read, 0, 6, 1, 12.011);
  ExpectComponent(read, 1, 1, 10, 1.008);
}

TEST(CompoundIni, ReadsAtMostFiveComponentsWithDefaults) {
  Compound material(6, 100, kMicron);
  // The count of 9 is cut to kMaxComponents, and only ingradient3 is present. It fills index 2,
  // with Z 26 and 2 atoms; the missing first line gives Z 1 with 10 atoms and the other missing
  // ones give Z 6 with 4 atoms.
  ASSERT_TRUE(ReadFromText("[M]\ndetector=9,0,50\ningradient3=26,2,55.845\n", material));
  EXPECT_EQ(material.UsedComponentCount(), kMaxComponents);
  const int expectedZ[] = {1, 6, 26, 6, 6};
  const int expectedAtoms[] = {10, 4, 2, 4, 4};
  for (int i = 0; i < kMaxComponents; ++i) {
    EXPECT_EQ(material.GetComponentZ(i), expectedZ[i]) << i;
    EXPECT_EQ(material.GetComponentAtoms(i), expectedAtoms[i]) << i;
  }
  ExpectLayer(material, {kMicron, 50, 0, false});
}

TEST(CompoundIni, ShortLinesLeaveTheOtherPropertiesUnchanged) {
  Compound material(6, 100, kMicron);
  material.SetAngle(45);
  material.SetGas();
  // The detector line ends after the unit code 3, and the text after the semicolon is not read as
  // values. The component line gives only Z, so the mass is expected to be the atomic weight of
  // element 13.
  ASSERT_TRUE(ReadFromText("[M]\ndetector=1,3  ; Number,State,Thickness,density\ningradient1=13  ; Z,Atoms\n",
                           material));
  ExpectLayer(material, {kMicron, 100, 45, true});  // a unit without thickness sets nothing
  ExpectComponent(material, 0, 13, 1, AtomicWeight(13));
}

TEST(CompoundIni, MissingDetectorLeavesTheMaterialUnchanged) {
  Compound material(6, 100, kMicron);
  const double density = material.GetDensity();
  // The component line is valid by itself, but without a detector line reading returns false
  // before it is applied: Z stays 6.
  EXPECT_FALSE(ReadFromText("[M]\ningradient1=13,1,26.98\n", material));
  EXPECT_EQ(material.GetComponentZ(0), 6);
  EXPECT_DOUBLE_EQ(material.GetDensity(), density);
}

}  // namespace
}  // namespace zefa
