/*
 * Both writers take the next numbered name in the spectra folder, write their data there and
 * report the outcome as a bool. Each writer has its own static counter, which starts at 0 in every
 * run of the program, so a new run goes through the same names again.
 */
#include "tools/spectra/kinematics_matrix_files.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "beamline/kinematics_matrix.h"
#include "numerics/distribution.h"
#include "platform/system/atomic_file_writer.h"
#include "settings/program_paths.h"
#include "tools/spectra/spectrum_writer.h"

namespace zefa {

namespace {

const char* const kMatrixNames[kKinematicsMatrices] = {"minten", "minten_b", "menergy", "menergy_b"};

std::string NextFileName(const char* stem, int& counter, const char* extension) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%02d.%s", stem, counter++, extension);
  // The counter has already moved on here, so a write that fails later still uses up its number.
  return (std::filesystem::path(gSpectraFolder) / name).string();
}

}  // namespace

bool WriteEnergyDistribution(const MatrixKinem& kinematics) {
  static int counter = 0;
  const distribution* spectrum = kinematics.Distribution(kEnergySpectrum);
  if (spectrum == nullptr) return false;
  AtomicFileWriter output(NextFileName("denergy", counter, "txt"));
  if (output.Failed()) return false;
  // GetN() is the last index, not the count, so the loop includes it.
  for (int i = 0; i <= spectrum->GetN(); ++i)
    std::fprintf(output.Stream(), "%.3f %.3e \n", spectrum->GetX(i), spectrum->GetValue(i));
  return output.Commit() == FileReplaceResult::kWritten;
}

bool WriteMatrix(const MatrixKinem& kinematics, int k, bool scaled) {
  static int counter = 0;
  const int n = kinematics.PointCount();
  // Tested before a name is made: a bad index would read past kMatrixNames, and a refused call
  // uses up no number.
  if (k < 0 || k >= kKinematicsMatrices || n <= 0) return false;
  return WriteMatrixSpectrum(NextFileName(kMatrixNames[k], counter, "spa"), 0, kinematics.Matrix(k), n + 1, n + 1,
                             -kinematics.ThetaMax(), kinematics.ThetaMax(), scaled) == kSpectrumTextOk;
}

}  // namespace zefa
