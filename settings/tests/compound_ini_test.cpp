#include "settings/compound_ini.h"

#include <gtest/gtest.h>

#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

// Stands for Compound: records what the material lines set.
struct FakeMaterial {
  struct Component {
    bool used = false;
    int z = 14;
    int atoms = 1;
    double mass = 28.086;
  };
  Component components[kMaxMaterialComponents] = {{true, 6, 1, 12.011}};
  int unit = 0;
  double thickness = 100;
  double density = 2.26;
  double angle = 0;
  bool gas = false;

  void SetThickness(double value, int unitCode) {
    thickness = value;
    unit = unitCode;
  }
  void SetDensity(double value) { density = value; }
  void SetAngle(double value) { angle = value; }
  void SetGas() { gas = true; }
  void ClearGas() { gas = false; }
  void SetComponentUsed(int i, bool used, bool) {
    if (i > 0) components[i].used = used;
    density = -1;  // component changes recompute the density
  }
  void SetComponentZ(int i, int z, bool) { components[i].z = z; }
  void SetComponentAtoms(int i, int atoms, bool) { components[i].atoms = atoms; }
  void SetComponentMass(int i, double mass) { components[i].mass = mass; }

  int UsedComponentCount() const {
    int count = 0;
    for (const Component& c : components) count += c.used ? 1 : 0;
    return count;
  }
  bool IsComponentUsed(int i) const { return components[i].used; }
  int GetComponentZ(int i) const { return components[i].z; }
  int GetComponentAtoms(int i) const { return components[i].atoms; }
  double GetComponentMass(int i) const { return components[i].mass; }
  int GetUnit() const { return unit; }
  double GetThicknessInCurrentUnit() const { return thickness; }
  double GetDensity() const { return density; }
  double GetAngle() const { return angle; }
  bool IsGas() const { return gas; }
};

// The layer properties the "detector" line carries.
struct Layer {
  int unit;
  double thickness;
  double density;
  double angle;
  bool gas;
};

void ExpectLayer(const FakeMaterial& material, const Layer& layer) {
  EXPECT_EQ(material.unit, layer.unit);
  EXPECT_DOUBLE_EQ(material.thickness, layer.thickness);
  EXPECT_DOUBLE_EQ(material.density, layer.density);
  EXPECT_DOUBLE_EQ(material.angle, layer.angle);
  EXPECT_EQ(material.gas, layer.gas);
}

void ExpectComponent(const FakeMaterial::Component& component, int z, int atoms, double mass) {
  EXPECT_EQ(component.z, z);
  EXPECT_EQ(component.atoms, atoms);
  EXPECT_DOUBLE_EQ(component.mass, mass);
}

// Reads section [M] of a file holding the text into the material.
bool ReadFromText(const std::string& text, FakeMaterial& material) {
  TempFolder folder;
  return ReadCompoundIni(folder.Write("a.ini", text), "M", material);
}

TEST(CompoundIni, WritesTheMaterialLines) {
  TempFolder folder;
  FakeMaterial gas;
  gas.components[1] = {true, 1, 10, 1.008};
  gas.components[3] = {true, 6, 4, 12.011};  // numbered by used component
  gas.SetThickness(10, 1);
  gas.density = 0.0024;
  gas.gas = true;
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
  FakeMaterial written;
  written.components[1] = {true, 1, 10, 1.008};
  written.SetThickness(10, 1);
  written.density = 0.0024;
  written.angle = 30;
  written.gas = true;
  ASSERT_TRUE(WriteCompoundIni(folder / "a.isol", "MSP144", written));

  FakeMaterial read;
  read.components[2].used = true;
  ASSERT_TRUE(ReadCompoundIni(folder / "a.isol", "MSP144", read));
  EXPECT_EQ(read.UsedComponentCount(), 2);
  EXPECT_FALSE(read.components[2].used);
  ExpectLayer(read, {1, 10, 0.0024, 30, true});  // the density applied after the components
  ExpectComponent(read.components[1], 1, 10, 1.008);
}

TEST(CompoundIni, ReadsAtMostFiveComponentsWithDefaults) {
  FakeMaterial material;
  ASSERT_TRUE(ReadFromText("[M]\ndetector=9,0,50\ningradient3=26,2,55.845\n", material));
  EXPECT_EQ(material.UsedComponentCount(), 5);
  const int expectedZ[] = {1, 6, 26, 6, 6};
  const int expectedAtoms[] = {10, 4, 2, 4, 4};
  for (int i = 0; i < kMaxMaterialComponents; ++i) {
    EXPECT_EQ(material.components[i].z, expectedZ[i]) << i;
    EXPECT_EQ(material.components[i].atoms, expectedAtoms[i]) << i;
  }
  ExpectLayer(material, {0, 50, -1, 0, false});  // no density: as the components left it
}

TEST(CompoundIni, ShortLinesLeaveTheOtherPropertiesUnchanged) {
  FakeMaterial material;
  material.angle = 45;
  material.gas = true;
  ASSERT_TRUE(ReadFromText("[M]\ndetector=1,3  ; Number,State,Thickness,density\ningradient1=13  ; Z,Atoms\n",
                           material));
  ExpectLayer(material, {0, 100, -1, 45, true});  // a unit without thickness sets nothing
  ExpectComponent(material.components[0], 13, 1, 12.011);
}

TEST(CompoundIni, MissingDetectorLeavesTheMaterialUnchanged) {
  FakeMaterial material;
  EXPECT_FALSE(ReadFromText("[M]\ningradient1=13,1,26.98\n", material));
  EXPECT_EQ(material.components[0].z, 6);
  EXPECT_DOUBLE_EQ(material.density, 2.26);
}

}  // namespace
}  // namespace zefa
