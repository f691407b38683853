#pragma once
// Two-column text export of a curve.

#include <string>

namespace zefa {

class distribution2;

// Writes one line "%.3f %.3e \n" of x and value per point 0..N; false when
// the file cannot be written (an existing file then stays as it was).
bool WriteDistributionText(const std::string& path, const distribution2& curve);

}  // namespace zefa
