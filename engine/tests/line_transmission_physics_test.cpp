// End to end with the physics: 40Ar at 140 MeV/u on beryllium, one 180-degree
// dipole (point-to-point imaging, dispersion 2 rho) tuned to 36S, slits of
// +-1 % momentum acceptance at its exit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "beamline/block_kinds.h"
#include "beamline/optics_recalculation.h"
#include "engine/line_transmission.h"
#include "engine/tests/target_line_fixture.h"
#include "foundation/chart_tables.h"
#include "settings/global_objects.h"

namespace zefa {
namespace {

using testing::TargetLine;

class ArgonOnBerylliumLine : public TargetLine {
 protected:
  // The order matters: the optics are recalculated before the dispersion is read for the slit
  // width, and the dipole is tuned last, from the momentum that the probe leaves behind the
  // stripper. The slits thus stand at plus and minus the displacement of a 1 % momentum deviation.
  void SetUp() override {
    TargetLine::SetUp();
    savedSetting_ = gSettingNucleus;
    gSettingNucleus = &setting_;
    gOptions->ChargeStateMode = 0;
    beam_.SetEnergy(140);
    SetTarget(300);
    SetStripper(0);
    dipole_ = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
    dipole_->SetRadius(2);
    dipole_->SetAngle(180);
    dipole_->SetUseEntranceEdge(0);
    dipole_->SetUseExitEdge(0);
    dipole_->ComputeMatrix(1);
    gCalcBlock->Rebuild();
    RecalculateOptics();
    const double halfWidth = std::fabs(dipole_->Dispersion(0, true)) * 1.0;  // mm for 1 %
    SlitRange& slits = dipole_->X().slits;
    slits.SetEnabled(true);
    slits.SetLower(-halfWidth, kKeepAsGiven);
    slits.SetUpper(halfWidth, kKeepAsGiven);
    dipole_->Y().slits.SetEnabled(false);
    dipole_->X().ResetDistributions();
    Ccalc probe(16, 20);
    // Run for its side effect on the stripper's exit momentum; the result of the probe is not
    // used, so the dipole need not be tuned yet.
    TransmitNucleusAlongLine(probe, nullptr, nullptr, true, true);
    dipole_->Tune(gStripperBlock->ExitMomentum()->Mean());
  }
  void TearDown() override {
    // The global points at a member of this fixture and must be put back before the member is
    // destroyed.
    gSettingNucleus = savedSetting_;
    TargetLine::TearDown();
  }
  // Each call starts from a new Ccalc, so no result of an earlier nucleus is carried along in the
  // fragment.
  static double Rate(int Z, int N) {
    Ccalc fragment(Z, N);
    TransmitNucleusAlongLine(fragment, nullptr, nullptr, true, true);
    return fragment.GetResult(kSlotIonProductionRate);
  }
  static double Transmission(int Z, int N) {
    Ccalc fragment(Z, N);
    TransmitNucleusAlongLine(fragment, nullptr, nullptr, true, true);
    return fragment.GetResult(kSlotTotalTransmission);
  }

  Creglage setting_{16, 20, 16};
  Creglage* savedSetting_ = nullptr;
  BLOCK_D* dipole_ = nullptr;
};

TEST_F(ArgonOnBerylliumLine, TunedFragmentPassesItsNeighboursLess) {
  const double rate = Rate(16, 20);
  EXPECT_TRUE(std::isfinite(rate));
  EXPECT_GT(rate, 0);
  // Exact equality is meant: a run must not depend on what the previous run left in the blocks.
  EXPECT_EQ(Rate(16, 20), rate);  // reproducible

  const double tuned = Transmission(16, 20);
  const double near[] = {Transmission(16, 19), Transmission(16, 21)};
  const double far[] = {Transmission(16, 18), Transmission(16, 22)};
  // The direct neighbours must be strictly weaker than the tuned fragment. The second neighbours
  // may equal the first ones, as happens when the slits cut both to zero.
  for (int side = 0; side < 2; ++side) {
    EXPECT_GT(tuned, near[side]) << side;
    EXPECT_GE(near[side], far[side]) << side;
  }

  struct Entry {
    int Z, N;
    double rate;
  };
  std::vector<Entry> entries;
  // The mass limit is that of the 40Ar beam, so Z = 18 stops at N = 22, the beam itself, and N =
  // 23 is left out. The sorted table is printed for reading and not checked.
  for (int Z = 12; Z <= 18; ++Z)
    for (int N = Z - 2; N <= Z + 5 && Z + N <= 40; ++N) entries.push_back({Z, N, Rate(Z, N)});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.rate > b.rate; });
  std::printf("Ten strongest fragments, 40Ar 140 MeV/u on Be 300 mg/cm2, dipole tuned to 36S, +-1 %%:\n");
  for (size_t i = 0; i < 10 && i < entries.size(); ++i)
    std::printf("  Z=%2d N=%2d A=%2d  %.4e pps\n", entries[i].Z, entries[i].N, entries[i].Z + entries[i].N,
                entries[i].rate);
}

}  // namespace
}  // namespace zefa
