// The generated installation data read through the program's own readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/ionization.h"
#include "foundation/mass_formula.h"
#include "foundation/mass_model.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "deexcitation/fireball.h"
#include "reactions/prefragment_search.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "settings/program_paths.h"
#include "settings/startup_paths.h"
#include "settings/databases.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "testing/test_paths.h"
#include "data/tests/installed_data.h"

namespace zefa {
namespace {

using testing::InstalledData;

// The strict comparison catches a duplicate key as well as a wrong order. Starting from -1 lets a
// first key of 0 pass.
TEST_F(InstalledData, NuclideDatabaseHoldsEveryGroundStateSortedByKey) {
  EXPECT_GT(nuclides_.recordCount, 3300);
  EXPECT_EQ(nuclides_.fieldCount, kNuclideFieldCount);
  double previous = -1;
  for (int record = 1; record <= nuclides_.recordCount; ++record) {
    // Records count from 1. This call makes the record current, and ReadDatabaseNumber then reads
    // its field from there.
    ASSERT_EQ(d_getrec(nuclides_, record), 0);
    double key = 0;
    ASSERT_TRUE(ReadDatabaseNumber(nuclides_, kFieldKey, key));
    ASSERT_GT(key, previous) << record;
    previous = key;
  }
  EXPECT_TRUE(FindInNuclideDatabase(Nucleus(118, 295)));
  EXPECT_FALSE(FindInNuclideDatabase(Nucleus(82, 300)));
}

// Each value is read twice, straight from the database field and through NuclearProperty, so a
// fault in either path shows.
TEST_F(InstalledData, ReadsEvaluatedEnergies) {
  const struct {
    int Z, A, property;
    double expected;  // MeV, AME2020
  } cases[] = {
      {82, 208, kPropertySn, 7.3678686},
      {84, 212, kPropertyQAlpha, 8.954},
      {6, 12, kPropertyMassExcess, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ReadNuclideDatabaseField(Nucleus(c.Z, c.A), c.property), c.expected, 0.002) << c.Z << " " << c.A;
    if (c.Z > 0) {
      EXPECT_NEAR(NuclearProperty(Nucleus(c.Z, c.A), c.property), c.expected, 0.002) << c.Z << " " << c.A;
    }
  }
  // Exactly zero, since 12C defines the atomic mass unit.
  EXPECT_EQ(gMassModel->GetMassExcess(Nucleus(6, 12)), 0.0);
  EXPECT_NEAR(MassExcess(1, 0, nullptr), 8.0713, 1e-4);  // the neutron
}

TEST_F(InstalledData, ReadsHalfLives) {
  // 14C 5.70 ky of NUBASE2020's year, 365.2422 d = 31556926 s.
  EXPECT_NEAR(DatabaseHalfLife(Nucleus(6, 14)) / 31556926, 5700, 1e-6);
  EXPECT_EQ(DatabaseHalfLife(Nucleus(82, 208)), kStableHalfLife);
  // d_getfld takes no nucleus: it reads the current record, so the search has to come first.
  ASSERT_TRUE(FindInNuclideDatabase(Nucleus(82, 208)));
  std::string unit = d_getfld(nuclides_, kFieldHalfLifeUnit);
  EXPECT_EQ(FindHalfLifeUnit(unit), kUnitStable);
  // This test never sets the note itself; the value is left by the calls above for 208Pb.
  EXPECT_NEAR(gHalfLifeNote.StableLimit, 52.4, 1e-9);  // the abundance in %
}

TEST_F(InstalledData, FormulaWithShellsIsCloseToEvaluatedBindingEnergies) {
  const int nuclei[][2] = {{82, 208}, {26, 56}, {92, 238}};
  for (const auto& n : nuclei) {
    const double evaluated = ReadNuclideDatabaseField(Nucleus(n[0], n[1]), kPropertyBindingEnergy);
    // FormulaBindingEnergy takes A before Z, the reverse of Nucleus. Swapped arguments would still
    // compile.
    EXPECT_NEAR(FormulaBindingEnergy(n[1], n[0], 2, true), evaluated, 2.0) << n[0] << " " << n[1];
  }
}

TEST_F(InstalledData, FullyStrippedCarbonMassIncludesElectronBinding) {
  EXPECT_EQ(ionization_->Status(), 0);
  // 12 u less six electrons of 0.00054858 u is 11.9967085 u. The 1030 eV of electron binding add
  // 1.1e-6 u, over twenty times the tolerance, so leaving them out fails.
  EXPECT_NEAR(Nucleus(6, 12).GetNuclearMass(), 11.9967096, 5e-8);
}

TEST_F(InstalledData, StableNucleiCarryTheStableState) {
  const int stable[][2] = {{1, 1}, {6, 12}, {20, 48}, {26, 56}, {50, 120}, {82, 208}};
  // The state is looked up by Z and N, hence the subtraction. 48Ca is expected as stable here
  // although its very slow double beta decay is known.
  for (const auto& n : stable) EXPECT_EQ(NuclideStateAt(n[0], n[1] - n[0]), kStateStable) << n[0] << " " << n[1];
  EXPECT_EQ(NuclideStateAt(6, 8), kStateBetaMinus);    // 14C
  EXPECT_EQ(NuclideStateAt(92, 146), 5);              // 238U, alpha
  EXPECT_EQ(NuclideStateAt(1, 3), kStateUnbound);     // 4H
  EXPECT_EQ(NuclideStateAt(0, 0), -1);
}

TEST_F(InstalledData, IsomerDatabaseFindsTheLinesOfANucleus) {
  EXPECT_EQ(isomers_.fieldCount, kIsomerFieldCount);
  int level = 1;
  // The search leaves the isomer database on a record of the nucleus, and the read below depends
  // on that.
  EXPECT_GE(FindIsomerRecords(Nucleus(72, 178), level), 1);  // 178Hf
  double energy = 0;
  ASSERT_TRUE(ReadDatabaseNumber(isomers_, kIsomerFieldGammaEnergy, energy));
  EXPECT_GT(energy, 1000);
  EXPECT_EQ(CountIsomerRecords(Nucleus(82, 207)) >= 1, true);
  EXPECT_EQ(CountIsomerRecords(Nucleus(1, 1)), 0);
}

// A minimal reader of the dBase III layout, written from the file format alone.
struct PlainDbf {
  int records = 0;
  int headerLength = 0;
  int recordLength = 0;
  std::vector<std::pair<std::string, int>> fields;  // name, width
  std::string bytes;

  explicit PlainDbf(std::string file) : bytes(std::move(file)) {
    // Two bytes, low one first. Without the casts a byte of 0x80 or more could be negative as a
    // char and set all the higher bits.
    const auto u16 = [this](int at) { return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8; };
    records = u16(4) | u16(6) << 16;
    headerLength = u16(8);
    recordLength = u16(10);
    // Field descriptors are 32 bytes each, start at byte 32 and end at a 0x0D byte. The name takes
    // at most 11 bytes and is cut at its first zero; the width is the byte at offset 16.
    for (int at = 32; bytes[at] != 0x0D; at += 32)
      fields.emplace_back(std::string(bytes.c_str() + at, strnlen(bytes.c_str() + at, 11)),
                          static_cast<unsigned char>(bytes[at + 16]));
  }
  // Record and field count from 0. The 1 skips the deletion mark that opens each record: field 1
  // of record 2 starts at headerLength + 2 * recordLength + 1 + the width of field 0. The text
  // comes back with its padding.
  std::string Field(int record, int field) const {
    int offset = headerLength + record * recordLength + 1;
    for (int f = 0; f < field; ++f) offset += fields[f].second;
    return bytes.substr(offset, fields[field].second);
  }
};

TEST_F(InstalledData, DatabaseFileReadsWithAnIndependentReader) {
  const std::optional<std::string> bytes = ReadFileText(nuclides_.path);
  ASSERT_TRUE(bytes);
  const PlainDbf plain(*bytes);
  EXPECT_EQ((*bytes)[0], 0x03);
  EXPECT_EQ(plain.records, nuclides_.recordCount);
  EXPECT_EQ(static_cast<int>(plain.fields.size()), kNuclideFieldCount);
  EXPECT_EQ(plain.fields[0].first, "ZN");
  // The extra byte is the end mark 0x1A, checked next.
  EXPECT_EQ(static_cast<int>(bytes->size()), plain.headerLength + plain.records * plain.recordLength + 1);
  EXPECT_EQ(bytes->back(), 0x1A);
  // The first record, one inside and the last. The program's calls count from 1 and PlainDbf from
  // 0, hence the added ones.
  for (int record : {0, 100, plain.records - 1}) {
    ASSERT_EQ(d_getrec(nuclides_, record + 1), 0);
    for (int field = 0; field < kNuclideFieldCount; ++field)
      EXPECT_EQ(plain.Field(record, field), d_getfld(nuclides_, field + 1)) << record << " " << field;
  }
}

// 40Ar -> 30Si at 100 MeV/u on beryllium with evaluated masses and default options.
TEST_F(InstalledData, ArgonToSiliconVelocityAndMomentumWidths) {
  Cproj beam(18, 22, 18, 100.0, 1.0, kPnA);
  // The globals point at objects of this test, so they must be cleared before it returns. The
  // target block is allocated here and deleted at the end.
  gProjectile = &beam;
  gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
  gTargetBlock->Material() = Compound(4, 1000, kMicron);
  const Celement si30(14, 16);
  EXPECT_NEAR(BorrelVelocityRatio(beam, si30, 100.0), 0.98658, 5e-6);
  const double goldhaber = MomentumWidth(si30, 0, true, false);
  EXPECT_NEAR(goldhaber, 249.6, 0.05);
  // Goldhaber's width is 90 MeV/c times the root of Af (Ap - Af) / (Ap - 1). With 40 and 30
  // nucleons that is 90 * sqrt(300 / 39) = 90 * 2.7735 = 249.6.
  EXPECT_NEAR(goldhaber / (90 * std::sqrt(30.0 * 10 / 39)), 1.0, 1e-3);
  EXPECT_NEAR(MomentumWidth(si30, 1, true, false), 274.9, 0.05);

  // The prefragment search along the line from 39Ar ends at the projectile.
  const EvaporationSettings saved = gEvaporationSettings;
  // The settings are global. The saved copy is put back at the end, or later tests would search
  // with this method.
  gEvaporationSettings.MethodSearchApf = 0;
  FireballSettings settings = kSecondFireballSettings;
  Fireball fireball(&settings);
  fireball.Update();
  Celement prefragment;
  const double mass = FindPrefragment(fireball, Celement(18, 21), prefragment);
  EXPECT_TRUE(prefragment.IsSameNucleus(beam)) << mass;
  EXPECT_TRUE(fireball.Search().resultNucleus.IsSameNucleus(beam));

  // Rami: the prefragment's excitation slows the fragment.
  FireballSettings userSettings;
  Fireball user(&userSettings);
  // RamiVelocityRatio is given no fireball, so both global ones are set before the call.
  gFireball = &user;
  gFireball2 = &fireball;
  const double rami = RamiVelocityRatio(si30, 100.0);
  EXPECT_GT(rami, 0.9);
  EXPECT_LT(rami, 1.0);
  // Friedman's width with the prefragment: near the Goldhaber width.
  const double friedman = MomentumWidth(si30, 2, true, false);
  EXPECT_GT(friedman, 150.0);
  EXPECT_LT(friedman, 350.0);
  gFireball = gFireball2 = nullptr;
  gEvaporationSettings = saved;
  delete gTargetBlock;
  gTargetBlock = nullptr;
  gProjectile = nullptr;
}

// The search by abrasion cross sections (the default) reads the geometry of the fireball it
// is given: a fireball never made, or made for the beam and target before a change, gives the
// prefragment and the Rami velocity a fireball made afresh for them gives.
TEST_F(InstalledData, PrefragmentSearchFollowsTheBeamAndTarget) {
  Cproj argon(18, 22, 18, 100.0, 1.0, kPnA), calcium(20, 28, 20, 140.0, 1.0, kPnA);
  // One of beam and target changes from each state to the next, so a fireball that noticed just
  // one of the two changes would be caught.
  const struct {
    Cproj* beam;
    int targetZ;
  } states[] = {{&argon, 4}, {&calcium, 4}, {&calcium, 82}, {&argon, 82}};
  const EvaporationSettings saved = gEvaporationSettings;
  gEvaporationSettings.MethodSearchApf = kSearchByAbrasion;
  gEvaporationSettings.MethodExApf = 1;
  gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
  FireballSettings userSettings;
  Fireball user(&userSettings);
  gFireball = &user;
  FireballSettings settings = kSecondFireballSettings;
  // Update is not called on this one here: the first state finds it never made, and each later one
  // finds it made for the state before.
  Fireball used(&settings);  // follows every change
  const Celement silicon(14, 16);
  double previousMass = 0, previousRami = 0;
  for (const auto& state : states) {
    gProjectile = state.beam;
    gTargetBlock->Material() = Compound(state.targetZ, 1000, kMicron);
    SCOPED_TRACE(Format("Z %d on Z %d", state.beam->GetZ(), state.targetZ));
    Fireball fresh(&settings);
    fresh.Update();
    Celement prefragment, freshPrefragment;
    // The velocity ratio gets its fireball through this global, so it is switched to the used one
    // here and to the fresh one below. Exact equality is asked for, since both must go through the
    // same calculation.
    gFireball2 = &used;
    const double mass = FindPrefragment(used, silicon, prefragment);
    const double rami = RamiVelocityRatio(silicon, state.beam->GetEnergy());
    gFireball2 = &fresh;
    EXPECT_EQ(mass, FindPrefragment(fresh, silicon, freshPrefragment));
    EXPECT_TRUE(prefragment.IsSameNucleus(freshPrefragment));
    EXPECT_EQ(rami, RamiVelocityRatio(silicon, state.beam->GetEnergy()));
    // If nothing changed between two states, a stale fireball would agree with a fresh one and the
    // comparisons above would prove nothing.
    EXPECT_TRUE(mass != previousMass || rami != previousRami);
    previousMass = mass;
    previousRami = rami;
  }
  gFireball = gFireball2 = nullptr;
  gEvaporationSettings = saved;
  delete gTargetBlock;
  gTargetBlock = nullptr;
  gProjectile = nullptr;
}

}  // namespace
}  // namespace zefa
