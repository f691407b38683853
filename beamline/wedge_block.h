#pragma once
// BLOCK_Wedge ("Wedge"): a degrader whose thickness varies across one plane so
// that fragments the upstream dispersion has spread across it lose different
// energies. Shapes: 0 a plain wedge of a slope angle, 1 homogeneous, 2 a curved
// profile, 3 a custom shape (both degrader profiles). Any thickness change
// rescales the profiles. BLOCK_Wedge_Dlg is the working copy the wedge
// dialogs edit, with the slit and slope limits at the wedge.
//
// Units: positions mm, slope angles mrad, thickness mg/cm2 along the path
// (profiles in micron), energies MeV/u.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "beamline/degrader_profile.h"
#include "beamline/matter_blocks.h"

namespace zefa {

enum WedgeShape : int { kWedgeShape = 0, kHomogeneousShape = 1, kCurvedShape = 2, kCustomShape = 3 };
inline constexpr std::array<const char*, 4> gWedgeShapeNames = {"Wedge degrader", "Homogeneous", "Curved profile",
                                                                "Custom shape"};

class BLOCK_Wedge : public BLOCK_Compound_CS, public ClassCalculateForBlock {
 public:
  BLOCK_Wedge(const char* label, int materialZ, BLOCK* after);
  BLOCK* Clone() const override;

  // Thickness (mg/cm2) at x, or at y for the vertical plane when y is given
  // (not -777).
  double ThicknessAt(double x, double y = kNoPosition) override;
  // A plain wedge: t0 + tan(alpha) x the mass thickness of u mm of the
  // material; alpha -777 takes the block's slope angle.
  double ThicknessAtPosition(double u, double slope = kNoPosition);
  double SlopeAngle() const;
  // The material's thickness, then the profiles rescaled to it.
  void SetThickness(double value, int unit) override;

  int Shape() const { return shape_; }
  void SetShape(int shape) { shape_ = shape; }
  const char* ShapeName() const { return shape_ >= 0 && shape_ < 4 ? gWedgeShapeNames[shape_] : ""; }
  double GetWedgeAngle() const { return slope_; }
  void SetWedgeAngle(double mrad) { slope_ = mrad; }
  void SetProfileInternal(int internal) { profileStorage_ = internal != 0; }
  bool IsProfileInternal() const { return profileStorage_ != 0; }
  int GetProfileStorage() const { return profileStorage_; }
  void SetShapeInternal(int internal) { shapeStorage_ = internal != 0; }
  bool IsShapeInternal() const { return shapeStorage_ != 0; }
  int GetShapeStorage() const { return shapeStorage_; }
  // The first line of the text; an empty text leaves no name.
  void SetProfileFileName(const char* text);
  void SetShapeFileName(const char* text);
  const std::string& GetProfileFileName() const { return profileFile_; }
  const std::string& GetShapeFileName() const { return shapeFile_; }
  bool HasProfileObject() const { return curved_.get() != nullptr; }
  bool HasShapeObject() const { return custom_.get() != nullptr; }
  bool HasCurvedProfile() const { return curved_ && curved_->HasTables(); }
  bool HasCustomShape() const { return custom_ && custom_->HasTables(); }
  CurvedProfile* GetCurvedProfile() const { return curved_.get(); }
  CustomShape* GetCustomShape() const { return custom_.get(); }
  void SetCurvedProfile(std::unique_ptr<CurvedProfile> profile) { curved_ = std::move(profile); }
  void SetCustomShape(std::unique_ptr<CustomShape> shape) { custom_ = std::move(shape); }

  static constexpr double kNoPosition = -777;

  int wantedProfile = 2;  // "PhysProfileDesirable"
  int plane = 0;          // "Direction"
  int direction = 0;      // "DirectReverse": 0 direct, 1 reverse, 2 COSY
  std::array<double, 5> coefficients{};
  int polynomialOrder = 2;

 private:
  // The profile that applies to the shape, when it holds tables.
  const CurvedProfileBase* ActiveProfile() const;
  // Effective mass thickness of the material set to `micron` along the path.
  double MassThicknessOf(double micron) const;

  DeepCopy<CurvedProfile> curved_;
  DeepCopy<CustomShape> custom_;
  int shape_ = kHomogeneousShape;
  double slope_ = 0;
  std::string profileFile_;
  std::string shapeFile_;
  int profileStorage_ = 1;
  int shapeStorage_ = 1;
};

// The wedge dialogs' working copy of a wedge's settings.
class BLOCK_Wedge_Dlg {
 public:
  explicit BLOCK_Wedge_Dlg(BLOCK_Wedge* wedge);

  // Thickness of a plain wedge for the dialog: the material's without an
  // upstream field element or with slope 0; 0 without material.
  double ThicknessAtPosition(double u, double slope = BLOCK_Wedge::kNoPosition);
  // The calculated profile of a curved degrader: n intervals over [-x0, length
  // - x0] mm, each point as thick along the beam (micron) as a plain wedge of
  // the slope angle (mrad), bent from the thinner end. Nullopt, and h left,
  // when the wedge has no thickness or the plate cannot be bent (see BendPlate).
  std::optional<BentPlate> CalculateCurvedProfile(double angle, double x0, double length, int n,
                                                  CurvedProfileBase& profile);
  // Slit limits around the wedge in its plane and the steepest slopes for which
  // the wedge keeps a tenth of its thickness at the slit edges.
  void ComputeSlitLimits();

  double currentSlope = 0;
  BLOCK_Wedge* wedge;
  BLOCK* fieldUpstream = nullptr;
  BLOCK* fieldDownstream = nullptr;
  BLOCK* opticUpstream = nullptr;
  int flag = 0;
  int wantedProfile;
  double slope;
  int plane;
  bool profileInternal;
  bool shapeInternal;
  double slitLower = -1000;
  double slitUpper = 1000;
  double slopeLower = 0;
  double slopeUpper = 0;
  double energyIn = 0;    // of the setting fragment before the wedge
  double energyOut = 0;   // and after it
  double dispersion = 0;  // at the wedge, mm/%
  // The last block for calculation and the wedge angles (mrad) found for it by
  // the scan and by the formulae (-777: none).
  BLOCK* settingBlock = nullptr;
  double scanAchromatic = 0;
  double scanMonochromatic = 0;
  double formulaAchromatic = 0;
  double formulaMonochromatic = 0;
  std::unique_ptr<CurvedProfile> curved;
  std::unique_ptr<CustomShape> custom;
  std::array<double, 5> coefficients{};
  int polynomialOrder = 2;
};

}  // namespace zefa
