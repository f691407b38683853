/*
 * Checks the global list of results: adding, finding, removing, sorting and clearing entries,
 * together with the state that must stay in step with it. That state is the last index (-1 when
 * empty), the sum of the ion production rates, the stamp of the settings and the production lists.
 * RegisterResult applies the registry's rules, while the Store helper appends directly, so tests
 * use Store to build contents that the rules would refuse or change. The remaining tests cover the
 * working copy of the list and the overall transmission computed from the entries.
 */
#include "engine/result_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/result_registry_keep.h"
#include "engine/tests/registry_fixture.h"
#include "foundation/constants.h"
#include "foundation/mechanisms.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using Registry = testing_fixtures::RegistryTest;
using testing_fixtures::Fragment;
using testing_fixtures::Store;

TEST_F(Registry, HoldsAtMost40000Entries) {
  const Ccalc filler = Fragment(2, 2, kProjectileFragmentation, 0.5);
  // The fillers are identical, so RegisterResult would keep just one of them; Store appends them
  // without comparing and leaves one slot free.
  for (int i = 0; i < kMaxResults - 1; ++i) Store(filler);
  const double sum = gResultRateSum;

  RegisterResult(Fragment(50, 70, kProjectileFragmentation, 3.0));
  ASSERT_EQ(gLastResultIndex, kMaxResults - 1);
  EXPECT_EQ(gResults[kMaxResults - 1]->GetZ(), 50);
  EXPECT_DOUBLE_EQ(gResultRateSum, sum + 3.0);

  // A full registry drops the new entry without an error: index and sum stay as they are, and a
  // lookup does not find it.
  RegisterResult(Fragment(50, 71, kProjectileFragmentation, 4.0));
  EXPECT_EQ(gLastResultIndex, kMaxResults - 1);
  EXPECT_DOUBLE_EQ(gResultRateSum, sum + 3.0);
  EXPECT_EQ(FindResult(Fragment(50, 71), kMatchNucleus, 0), -1);
}

TEST_F(Registry, ARegisteredIdentityKeepsItsEntry) {
  Ccalc first = Fragment(28, 30, kProjectileFragmentation, 5.0);
  first.SetResult(kSlotTargetCrossSection, 10.0);
  RegisterResult(first);

  Ccalc again = Fragment(28, 30, kProjectileFragmentation, 7.0);
  again.SetResult(kSlotTargetCrossSection, 20.0);
  // The second registration changes nothing, neither the rate nor the cross section, and its 7.0
  // does not enter the sum.
  RegisterResult(again);
  ASSERT_EQ(gLastResultIndex, 0);
  EXPECT_EQ(gResults[0]->GetResult(kSlotIonProductionRate), 5.0);
  EXPECT_EQ(gResults[0]->GetResult(kSlotTargetCrossSection), 10.0);
  EXPECT_EQ(gResultRateSum, 5.0);

  // Another charge state or another main mechanism is another entry.
  RegisterResult(Fragment(28, 30, kProjectileFragmentation, 1.0, 0.5, 27));
  // The registry files an entry under the main mechanism in force, not the one the fragment
  // carries: this fragment says projectile fragmentation and is stored as a fusion residue. The
  // sum becomes 5 + 1 + 2 = 8.
  gOptions->MainMechanism = kFusionResidue;
  RegisterResult(Fragment(28, 30, kProjectileFragmentation, 2.0));
  ASSERT_EQ(gLastResultIndex, 2);
  EXPECT_EQ(gResults[2]->GetMechanism(), kFusionResidue);
  EXPECT_EQ(gResultRateSum, 8.0);
}

TEST_F(Registry, FactorsNextToOneAreStoredAsOne) {
  struct Case { double stored; double read; };
  // Values from 0.999 up to, but not including, 1.0001 are read back as exactly 1; 0.9989 and
  // 1.0001 lie just outside and stay unchanged.
  const Case cases[] = {{0.9995, 1.0}, {0.999, 1.0}, {1.0001, 1.0001}, {0.9989, 0.9989}, {1.00009, 1.0}};
  for (const Case& c : cases) {
    ClearResults();
    Ccalc fragment = Fragment(20, 20, kProjectileFragmentation, 1.0, c.stored);
    fragment.SetResult(kSlotEnergyDeviation, c.stored);
    fragment.SetResult(kSlotStripperCrossSection, c.stored);  // before slot 6: untouched
    RegisterResult(fragment);
    EXPECT_EQ(gResults[0]->GetResult(kSlotTotalTransmission), c.read) << c.stored;
    EXPECT_EQ(gResults[0]->GetResult(kSlotEnergyDeviation), c.read) << c.stored;
    EXPECT_EQ(gResults[0]->GetResult(kSlotStripperCrossSection), c.stored);
  }
}

TEST_F(Registry, LookupsByKind) {
  Store(Fragment(6, 6, kProjectileFragmentation, 2.0));          // 0
  Store(Fragment(6, 6, kFusionResidue, 3.0, 0.5, 5));            // 1
  Store(Fragment(6, 6, kFusionResidue, 3.0));                    // 2
  Store(Fragment(8, 8, kProjectileFragmentation, 9.0));          // 3

  // The kinds differ in what must agree besides the nucleus: kMatchSetting adds the charge states,
  // kMatchNucleusMechanism the mechanism and kMatchIdentity both. For 6, 6 as a fusion residue,
  // the mechanism kind finds entry 1 and counts 2, while the identity kind skips entry 1 with
  // charge state 5 and finds entry 2. Counting is not defined for the largest rate and gives 0, as
  // does the unknown kind 5.
  struct Case { Ccalc nucleus; int kind; int mechanism; int found; int count; };
  const Case cases[] = {
      {Fragment(6, 6), kMatchNucleus, 0, 0, 3},
      {Fragment(6, 6, 0, 1.0, 0.5, 5), kMatchSetting, 0, 1, 1},
      {Fragment(6, 6), kMatchSetting, 0, 0, 2},
      {Fragment(6, 6), kMatchNucleusMechanism, kFusionResidue, 1, 2},
      {Fragment(6, 6), kMatchIdentity, kFusionResidue, 2, 1},
      {Fragment(6, 6), kMatchIdentity, kCoulombFission, -1, 0},
      {Fragment(6, 6), kMatchLargestRate, 0, 1, 0},  // equal rates: the lower index
      {Fragment(8, 8), kMatchLargestRate, 0, 3, 0},
      {Fragment(7, 7), kMatchLargestRate, 0, -1, 0},
      {Fragment(6, 6), 5, 0, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindResult(c.nucleus, c.kind, c.mechanism), c.found) << "kind " << c.kind;
    EXPECT_EQ(CountResults(c.nucleus, c.kind, c.mechanism), c.count) << "kind " << c.kind;
  }
  EXPECT_EQ(FindNucleusResult(Celement(8, 8, 8, true)), 3);
  // This search wants the same nucleus with a different value of what the kind compares: entry 1
  // has another charge state than the bare 6, 6 and also another mechanism. Nucleus 8, 8 has a
  // single entry, so nothing differs.
  EXPECT_EQ(FindDifferingResult(Fragment(6, 6), kMatchSetting, 0), 1);
  EXPECT_EQ(FindDifferingResult(Fragment(6, 6), kMatchNucleusMechanism, kProjectileFragmentation), 1);
  EXPECT_EQ(FindDifferingResult(Fragment(8, 8), kMatchNucleusMechanism, kProjectileFragmentation), -1);
  EXPECT_EQ(FindDifferingResult(Fragment(6, 6), kMatchIdentity, 0), -1);

  ClearResults();
  EXPECT_EQ(FindResult(Fragment(6, 6), kMatchNucleus, 0), -1);
  // An empty registry gives a count of -1, whereas a search without a match in a filled one gives
  // 0.
  EXPECT_EQ(CountResults(Fragment(6, 6), kMatchNucleus, 0), -1);
}

TEST_F(Registry, RemovalKeepsIndexAndSumConsistent) {
  struct Case { std::vector<int> zs; int removed; std::vector<int> left; };
  // Entries of Z = 10 + k carry the rate k + 1; Z 12 is removed.
  const Case cases[] = {
      {{10, 11, 12, 12}, 2, {10, 11}},      // trailing entries
      {{12, 10, 12, 11}, 2, {11, 10}},      // the last entry fills each gap
      {{12, 12}, 2, {}},
      {{10, 11}, 0, {10, 11}},
  };
  for (const Case& c : cases) {
    ClearResults();
    for (int z : c.zs) Store(Fragment(z, z, kProjectileFragmentation, z - 9.0));
    // In {12, 10, 12, 11} the last entry, 11, moves into the first gap, which leaves {11, 10}:
    // removal does not keep the order, and indexes held from before are no longer valid. The sum
    // falls to 2 + 1 = 3.
    EXPECT_EQ(RemoveNucleusResults(Celement(12, 12, 12, true)), c.removed);
    ASSERT_EQ(gLastResultIndex + 1, static_cast<int>(c.left.size()));
    double sum = 0;
    for (int i = 0; i <= gLastResultIndex; ++i) {
      EXPECT_EQ(gResults[i]->GetZ(), c.left[i]);
      sum += gResults[i]->GetResult(kSlotIonProductionRate);
    }
    EXPECT_DOUBLE_EQ(gResultRateSum, sum);
  }
}

TEST_F(Registry, ClearingKeepsTheProductionListsWhileBorrowed) {
  Store(Fragment(6, 6));
  gD2calcLists[0].Add(D2calc(Celement(6, 6, 6, true)));
  // While this flag is set, clearing empties the entries and the sum but leaves the production
  // lists alone.
  gKeepProductionLists = 1;
  ClearResults();
  EXPECT_EQ(gLastResultIndex, -1);
  EXPECT_EQ(gResultRateSum, 0);
  EXPECT_EQ(gD2calcLists[0].Count(), 1);

  gKeepProductionLists = 0;
  ClearResults();
  EXPECT_EQ(gD2calcLists[0].Count(), 0);
}

// The first entry of an empty registry takes the stamp of the settings in
// force, or of those a pin took before a calculation switched them; results
// read with a document take it anew; an emptied registry has none.
TEST_F(Registry, TheEntriesCarryTheStampOfTheirSettings) {
  std::string settings = "user";
  // The lambda refers to the local string, so the source has to be removed at the end of the test,
  // before the string goes away.
  UseResultStampSource([&settings] { return settings; });
  {
    const ResultStampPin pin;
    settings = "mechanism switched for the run";
    // An inner pin does not replace the outer one: the stamp stays "user" although the settings
    // have already changed.
    const ResultStampPin inner;
    RegisterResult(Fragment(6, 6));
    RegisterResult(Fragment(7, 7));
  }
  EXPECT_EQ(ResultsStamp(), "user");
  settings = "document";
  RestampResults();
  EXPECT_EQ(ResultsStamp(), "document");
  // One of the two entries remains, so the stamp stays; removing the last one clears it.
  RemoveNucleusResults(Celement(6, 6, 6, true));
  EXPECT_EQ(ResultsStamp(), "document");
  RemoveNucleusResults(Celement(7, 7, 7, true));
  EXPECT_EQ(ResultsStamp(), "");
  // The registry is empty and no pin is alive, so this first entry takes the settings as they are
  // now.
  RegisterResult(Fragment(6, 6));
  EXPECT_EQ(ResultsStamp(), "document");
  ClearResults();
  EXPECT_EQ(ResultsStamp(), "");
  UseResultStampSource({});
}

// A what-if calculation: the entries come back with their stamp, the
// production lists put aside with them or left in place, as asked.
TEST_F(Registry, AKeepPutsTheEntriesBackWithTheirStamp) {
  std::string settings;
  UseResultStampSource([&settings] { return settings; });
  for (const auto lists : {RegistryKeep::Lists::kPutAside, RegistryKeep::Lists::kLeave}) {
    const bool leave = lists == RegistryKeep::Lists::kLeave;
    settings = "before";
    ClearResults();
    RegisterResult(Fragment(6, 6));
    gD2calcLists[0].Add(D2calc(Celement(6, 6, 6, true)));
    {
      // The entries are put aside on construction, so the calculation starts with an empty
      // registry; they come back when the keep goes out of scope.
      const RegistryKeep keep(lists);
      EXPECT_EQ(gLastResultIndex, -1);
      EXPECT_EQ(gD2calcLists[0].Count(), leave ? 1 : 0);
      settings = "what if";
      RegisterResult(Fragment(7, 7));
      // Clearing inside the scope must not reach the production lists that were left in place.
      ClearResults();
      EXPECT_EQ(gD2calcLists[0].Count(), leave ? 1 : 0);
      // A what-if entry is left behind on purpose, so that the end of the scope has to discard it
      // before putting the old one back.
      RegisterResult(Fragment(7, 7));
    }
    ASSERT_EQ(gLastResultIndex, 0) << leave;
    EXPECT_EQ(gResults[0]->GetZ(), 6);
    EXPECT_EQ(ResultsStamp(), "before");
    EXPECT_EQ(gD2calcLists[0].Count(), 1);
    // The flag protecting the lists must be back at 0, or later clears would leave the lists
    // filled.
    EXPECT_EQ(gKeepProductionLists, 0);
    gD2calcLists[0].Clear();
  }
  UseResultStampSource({});
}

// Both directions keep equal entries in their order (5 behind 4).
TEST_F(Registry, SortsOrderByNucleusChargeAndMechanismBothWays) {
  struct Key { int Z, N, q, mechanism; double rate; };
  // Keys are compared in the order Z, N, charge state, mechanism. The descending list is not
  // simply this one reversed: the two entries with equal keys stay in the order of rates 1, 2 both
  // ways.
  const std::vector<Key> ascending = {{6, 10, 6, 0, 1}, {8, 8, 7, 0, 1}, {8, 8, 8, 0, 1},
                                      {8, 8, 8, 0, 2}, {8, 8, 8, 1, 1}, {8, 9, 8, 1, 1}};
  const std::vector<Key> descending = {{8, 9, 8, 1, 1}, {8, 8, 8, 1, 1}, {8, 8, 8, 0, 1},
                                       {8, 8, 8, 0, 2}, {8, 8, 7, 0, 1}, {6, 10, 6, 0, 1}};
  const struct {
    void (*sort)();
    const std::vector<Key>& order;
  } cases[] = {{SortRegistry, ascending}, {SortResultsDescending, descending}};
  for (const auto& c : cases) {
    // Each sort starts from the same unsorted contents, so its result does not depend on the sort
    // before it.
    ClearResults();
    Store(Fragment(8, 9, kFusionResidue));                  // 0
    Store(Fragment(8, 8, kFusionResidue));                  // 1
    Store(Fragment(8, 8, kProjectileFragmentation, 1, 0.5, 7));  // 2
    Store(Fragment(6, 10));                                 // 3
    Store(Fragment(8, 8, kProjectileFragmentation));        // 4
    Store(Fragment(8, 8, kProjectileFragmentation, 2.0));   // 5: equal keys to 4, stays behind it
    c.sort();
    ASSERT_EQ(gLastResultIndex, 5);
    for (int i = 0; i < 6; ++i) {
      const Ccalc& e = *gResults[i];
      EXPECT_EQ(e.GetZ(), c.order[i].Z) << i;
      EXPECT_EQ(e.GetN(), c.order[i].N) << i;
      EXPECT_EQ(e.GetChargeState(0), c.order[i].q) << i;
      EXPECT_EQ(e.GetMechanism(), c.order[i].mechanism) << i;
      EXPECT_EQ(e.GetResult(kSlotIonProductionRate), c.order[i].rate) << i;
    }
  }
}

// The first difference decides, as a sign; rates do not count.
TEST_F(Registry, CompareResultEntriesGivesTheSignOfTheFirstDifference) {
  struct Case {
    Ccalc a, b;
    int want;
  } cases[] = {
      {Fragment(8, 8), Fragment(8, 8, kProjectileFragmentation, 5.0), 0},
      {Fragment(7, 20), Fragment(8, 1), -1},
      {Fragment(8, 9), Fragment(8, 8, kFusionResidue), 1},
      {Fragment(8, 8, kFusionResidue, 1, 0.5, 7), Fragment(8, 8, kProjectileFragmentation), -1},
      {Fragment(8, 8, kFusionResidue), Fragment(8, 8, kProjectileFragmentation), 1},
  };
  // In the second case Z decides (7 against 8) although N is larger, and in the fourth the charge
  // state decides before the mechanism is looked at.
  for (const Case& c : cases) {
    EXPECT_EQ(CompareResultEntries(c.a, c.b), c.want) << c.a.GetText(2) << " " << c.b.GetText(2);
    // Swapping the arguments must flip the sign, which sorting needs for a consistent order.
    EXPECT_EQ(CompareResultEntries(c.b, c.a), -c.want);
  }
}

TEST_F(Registry, WorkingListHoldsAtMost30000Copies) {
  Store(Fragment(6, 6));
  Store(Fragment(7, 7));
  CopyResultsToAux();
  ASSERT_EQ(gLastAuxResultIndex, 1);
  EXPECT_EQ(gAuxResults[1]->GetZ(), 7);
  // The working list holds copies of its own, so changing one does not touch the registry.
  EXPECT_NE(gAuxResults[0].get(), gResults[0].get());

  const Ccalc fragment = Fragment(9, 9);
  while (gLastAuxResultIndex < kIsomerResultBase - 1) AppendAuxResult(fragment);
  // The list ends below kIsomerResultBase: this append is dropped and the slot at that index stays
  // empty.
  AppendAuxResult(Fragment(10, 10));
  EXPECT_EQ(gLastAuxResultIndex, kIsomerResultBase - 1);
  EXPECT_EQ(gAuxResults[kIsomerResultBase], nullptr);
  ClearAuxResults();
  EXPECT_EQ(gLastAuxResultIndex, -1);
  EXPECT_EQ(gAuxResults[0], nullptr);
}

// Entries of one nucleus (all-reactions total in slot 3, reaction total in slot 1).
Ccalc Produced(int mechanism, double rate, double transmission, double allReactions) {
  Ccalc fragment = Fragment(40, 50, mechanism, rate, transmission);
  // The reaction total equals the entry's own rate, since each mechanism is stored with a single
  // charge state here.
  fragment.SetResult(kSlotReactionRate, rate);
  fragment.SetResult(kSlotAllReactionsRate, allReactions);
  fragment.SetResult(kSlotTargetCrossSection, 1.0);
  return fragment;
}

TEST_F(Registry, OverallTransmissionOverMechanisms) {
  const Celement zirconium(40, 50, 40, true);
  // Without an entry of the nucleus the result is the absent value, not 0.
  EXPECT_EQ(OverallTransmission(zirconium, false), kAbsentValue);

  const double r1 = 2.0, t1 = 0.5, r2 = 3.0, t2 = 0.25;
  Store(Produced(kProjectileFragmentation, r1, t1, r1 + r2));
  Store(Produced(kAbrasionFissionLow, r2, t2, r1 + r2));
  Store(Produced(kSecondaryTarget1, 100.0, 1.0, r1 + r2));  // not a production mechanism
  // Dividing each rate by its transmission gives the rate before losses: 2 / 0.5 = 4 and 3 / 0.25
  // = 12. The result is 5 / 16, or 31.25 percent. Counting the secondary entry would add 100 to
  // the rates, so it must be left out.
  const double expected = (r1 + r2) / (r1 / t1 + r2 / t2) * 100;
  EXPECT_DOUBLE_EQ(OverallTransmission(zirconium, false), expected);
  // Every active abrasion-fission mechanism has a rate: nothing to estimate.
  gActiveMechanisms = 1u << kAbrasionFissionLow;
  EXPECT_DOUBLE_EQ(OverallTransmission(zirconium, true), expected);
}

TEST_F(Registry, OverallTransmissionWithoutTransmittedEntries) {
  const Celement zirconium(40, 50, 40, true);
  // A transmission of 1e-11 counts as none, so the entry is not used as a divisor and the result
  // is the absent value.
  Store(Produced(kProjectileFragmentation, 1e-20, 1e-11, 1e-20));
  EXPECT_EQ(OverallTransmission(zirconium, false), kAbsentValue);
}

TEST_F(Registry, NoAbrasionFissionRateGivesNoEstimate) {
  const Celement zirconium(40, 50, 40, true);
  Store(Produced(kProjectileFragmentation, 2.0, 0.5, 2.0));
  // The active fission mechanism has no entry, so there is no rate to start an estimate from, and
  // the result stays 2 / (2 / 0.5) = 50 percent.
  gActiveMechanisms = (1u << kProjectileFragmentation) | (1u << kAbrasionFissionMiddle);
  EXPECT_DOUBLE_EQ(OverallTransmission(zirconium, true), 50.0);
  // Asking for the estimate must leave the main mechanism as it was.
  EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
}

}  // namespace
}  // namespace zefa
