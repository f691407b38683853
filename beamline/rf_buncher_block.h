#pragma once
// BLOCK_Buncher ("RFbuncher"): a drift La, an accelerating gap with a sinusoidal
// voltage and a drift Lb; optically a drift of the whole length. EnergyKick
// integrates a nucleus's energy through the gap step by step, the RF phase
// advancing with the nucleus's own time of flight; asked to, it leaves the time,
// energy, speed, phase and sine profiles along the gap in the block.
//
// Units: lengths m, field kV/m, voltage kV, frequency MHz, phase degrees,
// energies MeV/u, times ns.

#include <memory>

#include "beamline/gap_field.h"
#include "beamline/optical_block.h"
#include "numerics/distribution.h"

namespace zefa {

class BLOCK_Buncher : public BLOCK_Optic {
 public:
  // The gap (m) the block takes for one below kSmallestElectrodeGap.
  static constexpr double kGapFloor = 0.001;
  BLOCK_Buncher(const char* label, BLOCK* after);
  BLOCK* Clone() const override;

  // Length = La + gap + Lb (the value given is not used), field-length fraction
  // gap / length; rebuilds the drift matrix.
  void SetLength(double length, bool keepMatrices = false) override;
  void UpdateLength() { SetLength(0); }
  // With the flag nothing; otherwise a drift of the block length.
  bool RecomputeMatrices(int check) override;
  void SetLengthMode(int) override {}
  double MainField() override;

  // A gap of 0 reads back as 0.001 m.
  double Gap() { return gapField_.Gap(); }
  double Field() { return gapField_.Field(); }
  double Voltage() { return gapField_.Voltage(); }
  void SetElectricField(double kVPerM) { gapField_.SetField(kVPerM); }
  void SetVoltage(double kV) { gapField_.SetVoltage(kV); }
  // Also recomputes the length.
  void SetGap(double metres);
  void SetVoltageMode(int flag) { gapField_.SetVoltageMode(flag); }
  bool IsVoltageMode() const { return gapField_.IsVoltageMode(); }
  void SetRFFrequency(double mhz) { manualFrequency_ = mhz; }
  double GetRFFrequency() const { return manualFrequency_; }
  void SetTtfManual(double factor) { manualTtf_ = factor; }
  double GetTtfManual() const { return manualTtf_; }
  double DistanceBefore() const { return before_; }
  double DistanceAfter() const { return after_; }
  void SetDistanceBefore(double metres) { before_ = metres; UpdateLength(); }
  void SetDistanceAfter(double metres) { after_ = metres; UpdateLength(); }

  double Frequency() const;          // MHz
  double AngularFrequency() const;   // rad/s
  double TransitTimeFactor(double energy) const;
  void CreateProfiles();
  void DeleteProfiles();
  // Energy (MeV/u) after the block of a nucleus entering at t0 (ns) with E;
  // -776 for E < 1e-4, -777 when it stops in the gap. With keepProfiles the
  // profiles along the gap are filled (as far as the nucleus got).
  double EnergyKick(Creglage& nucleus, double energy, double entryTime, bool keepProfiles = false);
  // Time (ns) at the block exit after the last kick.
  double ExitTime() const { return time_; }
  distribution* TimeProfile() const { return profiles_[0].get(); }
  distribution* EnergyProfile() const { return profiles_[1].get(); }
  distribution* SpeedProfile() const { return profiles_[2].get(); }
  distribution* PhaseProfile() const { return profiles_[3].get(); }
  distribution* SineProfile() const { return profiles_[4].get(); }

  double phaseShift = 90.0;
  int frequencyMode = 0;  // 0 the beam's, 1 manual
  int ttfMode = 1;        // 0 calculated, 1 manual
  int tuningMode = 2;     // for the dialog

 private:
  double before_ = 0;
  double after_ = 0;
  DeepCopy<distribution> profiles_[5];
  GapField gapField_{1.0, kGapFloor, 0.2, 500.0};  // gap in m
  double manualFrequency_ = 97.0;
  double manualTtf_ = 1.0;
  double time_ = 0;
};

}  // namespace zefa
