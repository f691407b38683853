#pragma once
// The prefragment of an observed fragment: starting at the fragment, evaporated
// particles are added back one emission at a time, summing what each emission
// costs (separation energy, Coulomb barrier and twice the temperature), until
// the sum reaches the excitation a prefragment of that mass would carry.
// Search methods ("MethodSearchApf"): 0 along the line from the fragment to the
// projectile in the N-Z plane; 1 the parent with the largest branching ratio
// times EPAX 2.15 cross section; 2 the same with the abrasion cross section.
// The switches of 1n, 1p and alpha are on during the search and restored after it.

namespace zefa {

class Celement;
class Fireball;

enum PrefragmentSearchMethod : int { kSearchAlongLine = 0, kSearchByEpax = 1, kSearchByAbrasion = 2 };

// The prefragment mass A* (between the mass numbers of the last two nuclei of
// the path); prefragment receives the nucleus nearer to A*. The weights, cross
// sections and the expected excitation go to the fireball's search result. The fireball is
// made anew first when the beam, the target or its settings have changed.
double FindPrefragment(Fireball& fireball, const Celement& fragment, Celement& prefragment);

}  // namespace zefa
