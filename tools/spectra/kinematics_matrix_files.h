#pragma once
// The kinematics record of a target block (reactions/kinematics_matrix.h)
// written as files into the spectra folder, for inspection.

namespace zefa {

class MatrixKinem;

// "denergy%02d.txt" in the spectra folder: one line per point of the
// energy spectrum; false when the file cannot be written.
bool WriteEnergyDistribution(const MatrixKinem& kinematics);
// Matrix k as a VOTH text spectrum "minten%02d.spa" .. "menergy_b%02d.spa"
// in the spectra folder (one counter for the four names), both axes from
// -thetaMax to thetaMax; scaled into 0..32767 when asked. False for a bad
// index, no points or a file that cannot be written.
bool WriteMatrix(const MatrixKinem& kinematics, int k, bool scaled);

}  // namespace zefa
