/*
 * Builds the four half-life texts of a nucleus by asking HalfLifeByMethod for methods 0 to 3 and
 * treating a negative answer as no value. Beta and alpha decay share ModelHalfLifeText, while the
 * database and proton values have their own limits and marks.
 */
#include "tools/nucleardata/half_life_statics.h"

#include "deexcitation/half_life_methods.h"
#include "foundation/nuclear_properties.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

// A model half-life: blank for an unbound nucleus, the value when known, else
// the estimate when the decay is open.
std::string ModelHalfLifeText(double seconds, bool unbound, bool decayOpen, const char* estimate) {
  // Unbound is tested first, so it hides even a known half-life; zero seconds still counts as
  // known.
  if (unbound) return " ";
  if (seconds >= 0) return Format("%.2e", seconds);
  return decayOpen ? estimate : " ";
}

}  // namespace

std::map<int, std::string> HalfLifeStaticTexts(const Celement& nucleus) {
  const bool unbound = IsUnbound(nucleus);
  std::map<int, std::string> texts;
  const double experimental = HalfLifeByMethod(nucleus, 0, false);
  // A database value wins over the unbound mark, which appears only when there is none.
  if (experimental >= 1e20)
    texts[kExperimentalHalfLife] = "stable";
  else if (experimental >= 0)
    texts[kExperimentalHalfLife] = Format("%.2e", experimental);
  else
    texts[kExperimentalHalfLife] = unbound ? "unbound" : " ";

  const bool betaOpen = NuclearProperty(nucleus, kQBetaMinus) > 0 || NuclearProperty(nucleus, kQBetaPlus) > 0;
  texts[kBetaDecayHalfLife] = ModelHalfLifeText(HalfLifeByMethod(nucleus, 1, false), unbound, betaOpen, "* 1e-4 *");
  // Without a half-life, a Q alpha of 6.1 gives the estimate mark, while exactly 6 leaves the cell
  // blank.
  const bool alphaOpen = NuclearProperty(nucleus, kQAlpha) > 6;
  texts[kAlphaDecayHalfLife] = ModelHalfLifeText(HalfLifeByMethod(nucleus, 2, false), unbound, alphaOpen, "* 1e-5 *");

  const double proton = HalfLifeByMethod(nucleus, 3, false);
  // A negative answer is itself the mark here; IsUnbound is not consulted.
  if (proton < 0)
    texts[kProtonEmissionHalfLife] = "xp-unbound";
  else
    texts[kProtonEmissionHalfLife] = proton > 1e19 ? " " : Format("%.1e", proton);
  return texts;
}

}  // namespace zefa
