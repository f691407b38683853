/*
 * Checks the result registry as the documents reach it, through gDocumentModel.results. The
 * fixture empties the registry and installs it before each test, then empties it and puts the
 * former pointer back. The tests add results and follow the count, the last index and the sum of
 * the rates.
 */
#include "documents/document_results.h"

#include <gtest/gtest.h>

#include "engine/result_registry.h"

namespace zefa {
namespace {

std::unique_ptr<Ccalc> Result(int Z, int N, double rate) {
  auto result = std::make_unique<Ccalc>(Z, N);
  result->ResizeResults();
  result->SetResult(kSlotIonProductionRate, rate);
  return result;
}

class DocumentResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gDocumentModel.results;
    ClearResults();
    InstallRegistryInDocuments();
  }
  void TearDown() override {
    ClearResults();
    gDocumentModel.results = saved_;
  }
  DocumentResults* saved_ = nullptr;
};

TEST_F(DocumentResultsTest, AppendsInOrderWithTheRateSumAndSorts) {
  DocumentResults& results = *gDocumentModel.results;
  ASSERT_TRUE(results.Add(Result(16, 26, 2.0)));
  ASSERT_TRUE(results.Add(Result(16, 24, 3.0)));
  EXPECT_EQ(results.Count(), 2);
  EXPECT_EQ(gLastResultIndex, 1);
  EXPECT_DOUBLE_EQ(gResultRateSum, 5.0);
  EXPECT_EQ(results.At(0).GetN(), 26);
  results.Sort();
  EXPECT_EQ(results.At(0).GetN(), 24);
}

TEST_F(DocumentResultsTest, AFullRegistryRefusesAndKeepsTheSum) {
  DocumentResults& results = *gDocumentModel.results;
  // The pair of Z and N differs for each i: 250 gives Z 51 and N 2.
  for (int i = 0; i < kMaxResults; ++i) ASSERT_TRUE(results.Add(Result(1 + i % 100, i / 100, 1.0)));
  EXPECT_FALSE(results.Add(Result(50, 70, 1.0)));
  EXPECT_EQ(results.Count(), kMaxResults);
  EXPECT_DOUBLE_EQ(gResultRateSum, kMaxResults);
}

}  // namespace
}  // namespace zefa
