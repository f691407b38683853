#pragma once
// BLOCK_Optic: the base of every block that acts on the beam through a transfer
// map: its own first- and second-order matrices, the higher-order terms, the
// cumulative matrices from the line start to its exit, the beam at its exit, how
// its matrices are obtained, the charge-state step that applies at it, and the
// principal terms cached for the fast transmission calculation.
//
// Units: the own and cumulative matrices carry their length-unit flag (mm or cm);
// angles mrad, delta percent.

#include <memory>
#include <string>
#include <vector>

#include "beamline/beam.h"
#include "beamline/block.h"
#include "beamline/matrix.h"

namespace zefa {

class Creglage;

// What a tune sets in a block, held apart from it, so that any number of
// savers may each keep one: the main field, and what a kind adds to it.
struct FieldSetting {
  virtual ~FieldSetting() = default;
  double mainField = 0;
};

// One term of third or higher order: output += coefficient x product of the
// inputs named by the first `order` factors.
struct HighOrderElement {
  int order = 0;  // -1: a line that could not be read
  int output = 0;
  std::array<int, 6> factors{};
  int unit = kUnitMm;
  double coefficient = 0;

  void Clear() { *this = HighOrderElement(); }
  void Set(int order, int output, int unit, const std::array<int, 6>& factors, double coefficient);
  void Assign(const HighOrderElement& other) { *this = other; }
  // Same order, output and factors (unit and coefficient not compared).
  bool SameTerm(const HighOrderElement& other) const;
  // Reads order, output, six factors and the coefficient; order -1 when the text ends early.
  void Parse(const char* text);
  void SetLengthUnit(int unit);
};

class HighOrderList {
 public:
  void Add(const HighOrderElement& term) { terms_.push_back(term); }
  int GetCount() const { return static_cast<int>(terms_.size()); }
  void Clear() { terms_.clear(); }
  std::vector<HighOrderElement>::iterator begin() { return terms_.begin(); }
  std::vector<HighOrderElement>::iterator end() { return terms_.end(); }
  std::vector<HighOrderElement>::const_iterator begin() const { return terms_.begin(); }
  std::vector<HighOrderElement>::const_iterator end() const { return terms_.end(); }

 private:
  std::vector<HighOrderElement> terms_;
};

// What an optics recalculation derives in a block from the settings: its matrices of every
// order with their units, the cached terms and the beam at its exit; held apart, so that a
// refused change puts back what it found instead of deriving it anew.
struct DerivedOptics {
  OPTICAL_MATRIX own, cumulative, rotatedCumulative;
  SecondOrderMap ownSecond, cumulativeSecond;
  HighOrderList highOrder;
  BEAM beamAtExit;
  double beamRadius = 0;
  std::array<double, 8> ownTerms{};
  std::array<double, 4> rotatedTerms{};
};

// Fit record of a block's field ("B-fitting", "S-fitting").
struct FitRecord {
  double lower = -100;
  double upper = 100;
  std::array<double, 2> gates{};
  int use = 0;
  int extra = 0;
};

// How the block's matrices are obtained ("SE_method").
enum SectionElementMethod : int { kSectionMethod = 0, kElementMethod = 1 };

class BLOCK_Optic : public BLOCK {
 public:
  BLOCK_Optic(int kind, const char* label, BLOCK* after);

  // 9: rebuilds the own matrices; true when it did.
  virtual bool RecomputeMatrices(int check) {
    (void)check;
    return false;
  }
  // 10: stores the S/E method; method 1 also clears the quadrupole counts and flags.
  virtual void SetLengthMode(int method);
  // 11: sets the field so that the block selects momentum p (MeV/c).
  virtual void Tune(double momentum) { (void)momentum; }
  // 12, 13: the main field (rigidity, field or voltage).
  virtual void SetField(double value) { (void)value; }
  virtual double MainField() { return 0; }
  // 14, 15: the block's own slot for one kept field (nothing to put back
  // before the first cache).
  void CacheMainField() { cachedField_ = TakeField(); }
  void RestoreField() {
    if (cachedField_) PutField(*cachedField_);
  }
  // The field as it stands; PutField sets it again from a setting this block
  // took.
  virtual std::unique_ptr<FieldSetting> TakeField();
  virtual void PutField(const FieldSetting& setting) { SetField(setting.mainField); }

  DerivedOptics TakeDerivedOptics() const;
  void PutDerivedOptics(const DerivedOptics& optics);

  // Matrices and orders
  bool ClearMatrices();
  bool HasSecondOrder() const { return secondOrder_; }
  void SetSecondOrder(bool on) { secondOrder_ = on; }
  bool HasThirdOrder() const { return thirdOrder_; }
  void SetThirdOrder(bool on) { thirdOrder_ = on; }
  int CalculationOrder() const;
  // Converts the own and cumulative matrices, both second-order maps and the
  // listed terms to the length unit (0 mm, 1 cm).
  virtual void SetUnits(int unit);
  // cumulative = own x cumulative of the nearest enabled optical block upstream.
  void UpdateCumulativeMatrix();
  void UpdateCumulativeSecondOrder();
  // Own second order from given cumulative maps (fitted on 21 random rays).
  void DeriveOwnSecondOrder();
  // Beam at exit = initial beam through the cumulative matrix; returns it.
  const BEAM& PropagateBeam(const BEAM& initial);

  OPTICAL_MATRIX& OwnMatrix() { return own_; }
  OPTICAL_MATRIX& CumulativeMatrix() { return cumulative_; }
  OPTICAL_MATRIX& RotatedCumulativeMatrix() { return rotatedCumulative_; }
  SecondOrderMap& OwnSecondOrder() { return ownSecond_; }
  SecondOrderMap& CumulativeSecondOrder() { return cumulativeSecond_; }
  HighOrderList& HighOrderTerms() { return highOrder_; }
  const BEAM& BeamAtExit() const { return beamAtExit_; }
  double BeamRadiusAtExit() const { return beamRadius_; }

  // Files
  void SetCalibrationFile(const char* text);
  void SetMatrixFileName(const char* text);
  const std::string& GetCalibrationFile() const { return calibrationFile_; }
  const std::string& MatrixFileName() const { return mapFile_; }
  void ReleaseCalibrationFile() { calibrationFile_.clear(); }
  void ClearMapFileLink() { mapFile_.clear(); }

  // Settings
  int GetSEMethod() const { return seMethod_; }
  bool IsLengthEditable() const;
  bool MayComputeMatrices() const;
  int StepCount(int which) const;
  char TypeLetter() const;
  int CalculateAuto() const { return calculateAuto_; }
  void SetCalculateAuto(int mode) { calculateAuto_ = mode; }
  int RemotePermission() const { return remotePermission_; }
  void SetRemotePermission(int permission) { remotePermission_ = permission; }
  // The row of the block dialog's tuned parameters that was edited last (memory only).
  int TunedParameter() const { return tunedParameter_; }
  void SetTunedParameter(int row) { tunedParameter_ = row; }
  int AngularAcceptanceShape() const { return angularShape_; }
  void SetAngularAcceptanceShape(int shape) { angularShape_ = shape; }
  // Share of the block length over which its field acts ("LengthJustFilter").
  double EffectiveLengthFactor() const { return effectiveLengthFactor_; }
  void SetEffectiveLengthFactor(double factor) { effectiveLengthFactor_ = factor; }
  FitRecord& FieldFit() { return fieldFit_; }
  FitRecord& SFieldFit() { return sFieldFit_; }

  // Charge states
  int ChargeIndex() const { return chargeStep_; }
  void SetChargeIndex(int step) { chargeStep_ = step; }
  int ChargeChange() const { return chargeChange_; }
  void SetChargeChange(int electrons) { chargeChange_ = electrons; }
  void SaveSettingChargeState() { savedChargeChange_ = chargeChange_; }
  void RestoreSettingChargeState() { chargeChange_ = savedChargeChange_; }
  // Momentum (MeV/c) of the setting nucleus at this block, with its charge state
  // of the block's step for the kinds that select by charge.
  double TuneForSettingNucleus();
  // The nucleus's charge state at this block's stage; its Q when the block has none.
  int StageCharge(const Creglage& nucleus) const;
  // Brho (Tm) of the setting nucleus at this block: its momentum here with the
  // charge Z - ChargeChange, which the setting nucleus keeps.
  double SettingRigidity();
  // The charge change of the nearest enabled field element upstream, or Z minus
  // the setting nucleus's charge state of the first stage when there is none.
  void TakeUpstreamChargeChange();

  // Dispersion terms of plane p (0 horizontal, 1 vertical) of the own or the
  // cumulative matrix.
  double Dispersion(int plane, bool cumulative);
  void SetDispersion(int plane, bool cumulative, double value);
  void FloorDispersion(int plane, bool cumulative);
  double FlooredMainField();
  // Tm per mm: the main field over the dispersion (floored at 1e-10) x 0.01.
  double BrhoPerMillimetre(int plane, bool cumulative);
  // MeV/c per mm; P the given momentum when positive, else the momentum at the block.
  double MomentumPerMillimetre(int plane, bool cumulative, const Creglage& nucleus, double momentum,
                               double energy);
  double MillimetresPerMomentum(int plane, bool cumulative, const Creglage& nucleus, double momentum,
                                double energy);
  // mm per MeV/c and mrad per MeV/c from the cached own terms; 0 for |P| <= 0.1.
  double PositionPerMomentum(int plane, const Creglage& nucleus, double momentum, double energy);
  double AnglePerMomentum(int plane, const Creglage& nucleus, double momentum, double energy);
  // Entrance position (mm) of a ray that leaves at x with momentum deviation delta (%).
  double BackProjectPosition(double x, double delta, int plane, const Creglage& nucleus);

  // Cached terms: (x|x), (y|y), (x|d), (y|d), (a|a), (b|b), (a|d), (b|d) of the own
  // matrix and (x|x), (y|y), (x|d), (y|d) of the rotated cumulative matrix.
  const std::array<double, 8>& CachedOwnTerms() const { return ownTerms_; }
  const std::array<double, 4>& CachedRotatedTerms() const { return rotatedTerms_; }

  int QuadrupolesBefore() const { return quadsBefore_; }
  int QuadrupolesAfter() const { return quadsAfter_; }
  void SetQuadrupoles(int before, int after) {
    quadsBefore_ = before;
    quadsAfter_ = after;
  }
  // The scheme leaves an empty space for the quadrupoles before / after ("QB_DontDraw", "QA_DontDraw").
  bool QuadrupolesBeforeHidden() const { return quadsBeforeHidden_; }
  bool QuadrupolesAfterHidden() const { return quadsAfterHidden_; }
  void SetQuadrupolesHidden(bool before, bool after) {
    quadsBeforeHidden_ = before;
    quadsAfterHidden_ = after;
  }

 protected:
  // The own dispersion of the plane used by the per-momentum coefficients; the
  // Wien filter gives its own for its selection plane.
  virtual double OwnDispersionFor(int plane, const Creglage& nucleus) {
    (void)nucleus;
    return ownTerms_[2 + plane];
  }
  // The nearest enabled optical block upstream.
  BLOCK_Optic* UpstreamOptic() const;
  // Momentum argument P: the given one when positive, else the momentum at the block.
  double MomentumOrAtBlock(const Creglage& nucleus, double momentum, double energy);

 private:
  double& DispersionElement(int plane, bool cumulative);

  OPTICAL_MATRIX own_;
  OPTICAL_MATRIX cumulative_;
  OPTICAL_MATRIX rotatedCumulative_;
  SecondOrderMap ownSecond_;
  SecondOrderMap cumulativeSecond_;
  BEAM beamAtExit_;
  double beamRadius_ = 0;
  HighOrderList highOrder_;
  int angularShape_ = kShapeEllipse;
  int quadsBefore_ = 0;
  bool quadsBeforeHidden_ = false;
  bool quadsAfterHidden_ = false;
  int quadsAfter_ = 0;
  int calculateAuto_ = 1;
  int remotePermission_ = 0;
  int tunedParameter_ = 0;
  FitRecord fieldFit_;
  FitRecord sFieldFit_;
  std::string calibrationFile_;
  std::string mapFile_;
  int chargeStep_ = -1;
  int chargeChange_ = 0;
  int savedChargeChange_ = 0;
  std::shared_ptr<const FieldSetting> cachedField_;
  double effectiveLengthFactor_ = 1.0;
  bool secondOrder_ = false;
  bool thirdOrder_ = false;
  int seMethod_ = kSectionMethod;
  std::array<double, 8> ownTerms_{1, 1, 0, 0, 1, 1, 0, 0};
  std::array<double, 4> rotatedTerms_{1, 1, 0, 0};
};

// Sets the unit matrix turned by the angle (degrees): the matrix of a beam rotation.
void RotationMatrix(MATRIX& m, double degrees);

// out = M X (0 without M) plus the second-order terms of T.
void TransportRay(VECTOR& out, const VECTOR& x, const SecondOrderMap& t, const MATRIX* m);
// As TransportRay, with the listed terms up to the order when it is above 2.
void TransportRayHighOrder(VECTOR& out, const VECTOR& x, const HighOrderList& terms,
                           const SecondOrderMap& t, const MATRIX* m, int order);

}  // namespace zefa
