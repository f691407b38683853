#pragma once
// BLOCK_Kicker ("RFsepar"): an RF separator, a pair of electrodes with a
// transverse field oscillating at the beam's RF frequency (or a manual one).
// Ions of different velocity reach the electrodes at different RF phases and
// are kicked by different amounts; a slit behind the block keeps the wanted
// ones. Tuning places the slit or finds the phase shift for the setting nucleus.
//
// Units: lengths m, gap mm, field kV/m, voltage kV, frequency MHz, phase
// degrees, energies MeV/u, times ns, displacement mm, angles mrad.

#include "beamline/gap_field.h"
#include "beamline/optical_block.h"

namespace zefa {

// "TuningMode"
enum KickerTuning : int { kFindPosition = 0, kFindPhase = 1 };
// "TuneOnPosition": zero crossing (+/-), zero crossing (-/+), minimum, maximum,
// manual position (+/-), manual position (-/+).
enum KickerTarget : int {
  kZeroFalling = 0,
  kZeroRising = 1,
  kMinimumDeflection = 2,
  kMaximumDeflection = 3,
  kManualFalling = 4,
  kManualRising = 5
};

class BLOCK_Kicker : public BLOCK_Optic, public ClassCalculateForBlock {
 public:
  // The gap (mm) the block takes for one below kSmallestElectrodeGap.
  static constexpr double kGapFloor = 1.0;
  BLOCK_Kicker(const char* label, BLOCK* after);
  BLOCK* Clone() const override;

  // The previous enabled block's momentum: the separator selects none.
  double Momentum(const Creglage& nucleus, double energy, int downstreamFlag) override;
  // The length is always La + electrode + Lb; the given value is not used.
  void SetLength(double length, bool keepMatrices = false) override;
  void SetLengthMode(int method) override;
  void Tune(double momentum) override;
  double MainField() override { return SettingRigidity(); }
  // Save and restore the phase shift and the deflection plane's slit.
  // The phase shift and the deflection plane's slit range.
  std::unique_ptr<FieldSetting> TakeField() override;
  void PutField(const FieldSetting& setting) override;

  // Displacement (mm) at the exit of an ion of energy E (MeV/u) entering at
  // time t (ns) with angle theta0 (mrad); the ion takes the charge state of
  // the block's stage. The deflection angle is kept.
  double Deflection(Creglage& nucleus, double energy, double time, double angle);
  // Centres the deflection plane's slit on the setting nucleus's deflection
  // (flag) or on 0, when finding the position or placing slits automatically.
  void PlaceSlit(double energy, double time, bool onDeflection);

  double Field() { return gapField_.Field(); }
  double Voltage() { return gapField_.Voltage(); }
  // A gap of 0 reads back as 1 mm.
  double Gap() { return gapField_.Gap(); }
  void SetElectricField(double kVPerM) { gapField_.SetField(kVPerM); }
  void SetVoltage(double kV) { gapField_.SetVoltage(kV); }
  void SetGap(double mm) { gapField_.SetGap(mm); }
  void SetVoltageMode(int mode) { gapField_.SetVoltageMode(mode); }
  bool IsVoltageMode() const { return gapField_.IsVoltageMode(); }
  void SetRFFrequency(double mhz) { manualFrequency_ = mhz; }
  double GetRFFrequency() const { return manualFrequency_; }
  double RFFrequency() const;
  double RFAngularFrequency() const;

  double DistanceBefore() const { return before_; }
  double ElectrodeLength() const { return electrode_; }
  double DistanceAfter() const { return after_; }
  // Each recomputes the block length.
  void SetDistanceBefore(double metres);
  void SetElectrodeLength(double metres);
  void SetDistanceAfter(double metres);
  double LastDeflectionAngle() const { return lastAngle_; }

  // Straight-line fits of the kick against momentum, made by the slit step:
  // position (mm) and angle (mrad) per MeV/c with their offsets, and the spread
  // of the position kick (mm).
  struct KickCoefficients {
    double positionSlope = 0;
    double positionOffset = 0;
    double spread = 0;
    double angleSlope = 0;
    double angleOffset = 0;
  };

  // The plane of the deflection: 1 vertical (the default), 0 horizontal.
  int DeflectionPlane() const { return plane != 0 ? 1 : 0; }

  int plane = 1;  // "XYdirection"
  KickCoefficients kick;
  double phaseShift = 0;
  int rfMode = 0;  // 0 the beam's frequency, 1 manual
  int autoSlits = 1;
  int tuningMode = kFindPhase;
  int tuningTarget = kZeroRising;

 private:
  // Deflection of the setting nucleus at the phase shift (degrees).
  double DeflectionAtPhase(double degrees, double energy, double time);

  double before_ = 0;
  double electrode_ = 0.7;
  double after_ = 0;
  GapField gapField_{0.001, kGapFloor, 40, 100};  // gap in mm
  double manualFrequency_ = 19.0;
  double lastAngle_ = 0;
};

}  // namespace zefa
