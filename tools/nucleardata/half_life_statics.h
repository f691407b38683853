#pragma once
// The four half-lives (s) the nuclide database window shows beside the
// record: the database's own and those of beta decay, alpha decay and proton
// emission, each with its marks for unbound, estimated and absent values.

#include <map>
#include <string>

namespace zefa {

class Celement;

enum HalfLifeStatic : int {
  kExperimentalHalfLife = 18120,
  kBetaDecayHalfLife = 18121,
  kAlphaDecayHalfLife = 18122,
  kProtonEmissionHalfLife = 18123,
};

std::map<int, std::string> HalfLifeStaticTexts(const Celement& nucleus);

}  // namespace zefa
