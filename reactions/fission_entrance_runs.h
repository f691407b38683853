#pragma once
// De-excitation runs of the fission entrance channels: the first decay step of
// the fusion compound at the target's entrance, middle and exit (fusion-
// fission), and the abrasion-fission regions' fissile nuclei
// (AF_FissileRegion::BuildRegionsFromAbrasion, in af_fissile_region.h).

namespace zefa {

class distribution2;

// Row 0, 1 or 2 of the fusion target table, any other value all three: the
// row's first-chance fission, break-up and evaporation (1n + 1p + alpha)
// shares of the compound nucleus at the row's excitation. runOption is the
// angular momentum of the run. With a distribution, point r receives the row's
// excitation and fission share. Every evaporation setting is as before when it returns.
void FusionFissionProbability(bool parentWindow, int runOption, int row, distribution2* D);

}  // namespace zefa
