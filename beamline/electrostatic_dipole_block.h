#pragma once
// BLOCK_ED ("ElecDip"): an electrostatic deflector with cylindrical, spherical or
// toroidal electrodes, bending horizontally or vertically by the electric
// rigidity Erho. It keeps, besides its own matrix, a momentum-dispersion matrix
// in which the dispersion terms refer to the momentum deviation rather than to
// the deviation of Erho.
//
// Units: field kV/m, voltage kV, gap m, Erho J/C, radii m. The matrices are
// built in cm, mrad and percent and kept in mm after a rebuild.

#include "beamline/dipole_block.h"

namespace zefa {

class BLOCK_ED : public BLOCK_D {
 public:
  BLOCK_ED(const char* label, BLOCK* after);
  BLOCK* Clone() const override;

  double Momentum(const Creglage& nucleus, double energy, int downstreamFlag) override;
  double TunedMomentum(const Creglage& nucleus, double energy, int downstreamFlag) override;
  bool RecomputeMatrices(int check) override;
  // Erho and E from the setting fragment's Brho; the matrices are built anew for
  // them whatever "CalculateAuto" says, as opening a document builds them.
  void SetField(double brho) override;
  // Brho of the setting nucleus for the present Erho; kept as the block's Brho.
  double MainField() override;
  double SelectedBeta(const Creglage& nucleus) override;

  // In the deflection plane the momentum the block selects; in the other plane
  // the previous enabled block's momentum.
  double MomentumInPlane(const Creglage& nucleus, double energy, int downstreamFlag, int plane);
  double TunedMomentumInPlane(const Creglage& nucleus, double energy, int downstreamFlag, int plane) {
    return MomentumInPlane(nucleus, energy, downstreamFlag, plane);
  }
  // E x rho x 1000, kept as Erho (J/C).
  double ElectricRigidity();
  // E x gap (kV), the gap at least 1e-4 m.
  double UpdateVoltage();
  // U (kV) with E = U / gap, the gap at least 1e-4 m.
  void SetVoltage(double kV);
  // Erho (MJ/C) with E = Erho / r0, r0 at least 1e-4 m.
  void SetElectricRigidity(double megaJPerC);
  // The momentum-dispersion matrix from the own matrix: (x|d), (a|d), (l|x),
  // (l|a) divided by 2 - beta^2 and (l|d) by its square.
  void UpdateMomentumMatrix();
  // Own and momentum-dispersion matrices (cm, mrad, percent) and, with the
  // second-order flag, the second-order matrices.
  void ComputeMatrix();

  OPTICAL_MATRIX& MomentumMatrix() { return momentumMatrix_; }
  double ElectricField() const { return field_; }
  void SetElectricField(double kVPerM) { field_ = kVPerM; }
  double Voltage() const { return voltage_; }
  double Gap() const { return gap_; }
  void SetGap(double metres) { gap_ = metres; }
  int BendType() const { return bendType_; }
  void SetBendType(int type) { bendType_ = type; }
  double ToroidalRadius() const { return toroidalRadius_; }
  void SetToroidalRadius(double metres) { toroidalRadius_ = metres; }
  int Direction() const { return direction_; }
  void SetDirection(int direction) { direction_ = direction; }
  double BuildRigidity() const { return buildErho_; }
  void SetBuildRigidity(double erho) { buildErho_ = erho; }

 private:
  void ComputeSecondOrder(double rho, double phi, double e1, double e2, double u, double v, double c,
                          double s, double cy, double sy, double f);

  double field_ = 0;
  double voltage_ = 0;
  double gap_ = 0.1;
  double erho_ = 0;
  int bendType_ = 0;
  double toroidalRadius_ = 10.0;
  OPTICAL_MATRIX momentumMatrix_;
  int direction_ = 0;
  double buildErho_ = 0;
};

}  // namespace zefa
