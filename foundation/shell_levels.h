#pragma once
// Single-particle levels of the spherical shell model in the order in which
// protons fill them, with the running totals of their capacities.

#include <memory>
#include <string>
#include <vector>

namespace zefa {

struct Level;

// One level n l j.
struct SubLevel {
  SubLevel(const Level* parent, double j);

  std::string text;  // "1 d 5/2"; rewritten by Shell::LevelForNucleon
  double j;
  int capacity;      // 2j + 1
  int filled = 0;    // running total up to and including this level
  const Level* level;
};

// One oscillator orbit (N, l).
struct Level {
  Level(int shellN, int l);

  int shellN;
  int n;  // radial quantum number (N - l) / 2 + 1
  int l;
  std::unique_ptr<SubLevel> lowJ;  // j = l - 1/2; null for l = 0
  std::unique_ptr<SubLevel> highJ;  // j = l + 1/2
  std::string text;                // "%d %c" with n and the letter of l
};

class Shell {
 public:
  Shell();

  // Appends a sub-level to the filling order; returns the new count.
  int Push(SubLevel* sub);
  // The sub-level that holds nucleon k (1..200), its text rewritten with
  // the nucleon's place "[p/capacity]"; null outside 1..200.
  SubLevel* LevelForNucleon(int k);
  // The orbital momentum l of the sub-level that holds nucleon k; -1 outside
  // 1..200.
  int FindOrbital(int k) const;

  int Count() const { return static_cast<int>(order_.size()); }
  const SubLevel* At(int i) const { return order_[i]; }

 private:
  const SubLevel* SubLevelOf(int k) const;

  std::vector<std::unique_ptr<Level>> levels_;
  std::vector<SubLevel*> order_;
};

}  // namespace zefa
