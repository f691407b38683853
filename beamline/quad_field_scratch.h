#pragma once
// The scratch copy of the quadrupole fields: every enabled magnetic-multipole
// drift behind the stripper, up to and including the first Faraday cup, keeps
// its present quadrupole field as its scratch field.

namespace zefa {

void CopyQuadFieldsToScratch();

}  // namespace zefa
