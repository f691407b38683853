/*
 * Builds the sub-levels of a shell model and finds the one that holds the k-th nucleon. The Shell
 * constructor first creates the levels of all shells, each owning one or two sub-levels, then
 * pushes the sub-levels in filling order with running totals. The lookups search those totals, so
 * the order of the table decides their answers.
 */
#include "foundation/shell_levels.h"

#include <cstdio>

namespace zefa {
namespace {

// Indexed by l, so it needs a letter for each l up to kHighestShell.
constexpr char kOrbitalLetters[] = "spdfghijlm";
constexpr int kHighestShell = 9;
constexpr int kLargestNucleonCount = 200;

// Filling order of protons: N, l and 2j of each sub-level. Above 50 protons
// 2d5/2 comes before 1g7/2 and 1h11/2 before 2d3/2 and 3s1/2; above 82 1i13/2
// before 2f5/2.
struct Filling {
  int shellN, l, twoJ;
};
constexpr Filling kFillingOrder[] = {
    {0, 0, 1},  {1, 1, 3},  {1, 1, 1},  {2, 2, 5},  {2, 0, 1},  {2, 2, 3},  {3, 3, 7},  {3, 1, 3},
    {3, 3, 5},  {3, 1, 1},  {4, 4, 9},  {4, 2, 5},  {4, 4, 7},  {5, 5, 11}, {4, 2, 3},  {4, 0, 1},
    {5, 5, 9},  {5, 3, 7},  {6, 6, 13}, {5, 3, 5},  {5, 1, 3},  {5, 1, 1},  {6, 4, 9},  {6, 2, 5},
    {6, 6, 11}, {6, 4, 7},  {6, 0, 1},  {6, 2, 3},  {7, 7, 15}, {7, 7, 13}, {7, 5, 11}, {7, 5, 9},
    {7, 3, 7},  {7, 3, 5},  {7, 1, 3},  {7, 1, 1},  {8, 8, 17}, {8, 8, 15}, {8, 6, 13}, {8, 6, 11},
    {8, 4, 9},  {8, 4, 7},  {8, 2, 5},  {8, 2, 3},  {8, 0, 1},  {9, 9, 19}, {9, 9, 17}, {9, 7, 15},
    {9, 7, 13}, {9, 5, 11}, {9, 5, 9},  {9, 3, 7},  {9, 3, 5},  {9, 1, 3},  {9, 1, 1}};

std::string Format(const char* format, const std::string& text, int a, int b = 0, int c = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, text.c_str(), a, b, c);
  return buffer;
}

}  // namespace

SubLevel::SubLevel(const Level* parent, double jValue)
    : text(Format("%s %d/2", parent->text, static_cast<int>(2 * jValue))),
      j(jValue),
      capacity(static_cast<int>((jValue + 0.5) * 2)),
      level(parent) {}

// Shell number 4 with l = 2 gives n = 2 and the text "2 d".
Level::Level(int shellNumber, int orbital) : shellN(shellNumber), n((shellNumber - orbital) / 2 + 1), l(orbital) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d %c", n, kOrbitalLetters[l]);
  text = buffer;
  highJ = std::make_unique<SubLevel>(this, l + 0.5);
  // An orbital with l = 0 has only j = 1/2, so lowJ stays null.
  if (l >= 1) lowJ = std::make_unique<SubLevel>(this, l - 0.5);
}

Shell::Shell() {
  for (int shellN = 0; shellN <= kHighestShell; ++shellN)
    for (int l = shellN % 2; l <= shellN; l += 2) levels_.push_back(std::make_unique<Level>(shellN, l));
  for (const Filling& f : kFillingOrder) {
    for (const auto& level : levels_) {
      if (level->shellN != f.shellN || level->l != f.l) continue;
      Push(f.twoJ == 2 * f.l + 1 ? level->highJ.get() : level->lowJ.get());
    }
  }
}

int Shell::Push(SubLevel* sub) {
  // filled is the total up to and including this sub-level: capacities 2, 4, 2 give 2, 6, 8.
  sub->filled = sub->capacity + (order_.empty() ? 0 : order_.back()->filled);
  order_.push_back(sub);
  return Count();
}

const SubLevel* Shell::SubLevelOf(int k) const {
  if (k < 1 || k > kLargestNucleonCount) return nullptr;
  // The totals rise along the order, so the first one that reaches k belongs to the sub-level
  // holding nucleon k.
  for (const SubLevel* sub : order_)
    if (sub->filled >= k) return sub;
  return nullptr;
}

SubLevel* Shell::LevelForNucleon(int k) {
  auto* sub = const_cast<SubLevel*>(SubLevelOf(k));
  if (!sub) return nullptr;
  const int previous = sub->filled - sub->capacity;
  // For k = 10 the earlier sub-levels hold 8, so the label reads "1 d 5/2" with [2/6]. It is
  // written into the shared sub-level, and a later call for the same one overwrites it.
  sub->text = Format("%s %d/2     [%d/%d]", sub->level->text, static_cast<int>(2 * sub->j), k - previous, sub->capacity);
  return sub;
}

int Shell::FindOrbital(int k) const {
  const SubLevel* sub = SubLevelOf(k);
  return sub ? sub->level->l : -1;
}

}  // namespace zefa
