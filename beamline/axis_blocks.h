#pragma once
// Blocks that move the beam's frame without a field: BLOCK_Rotate ("Rotate")
// turns the beam about its axis, BLOCK_Shift ("Shift") holds an offset of the
// optical axis read by the ray tracing and transport; its own matrix stays the
// unit matrix.
//
// Units: angles degrees (rotation), offsets mm and mrad.

#include "beamline/beam.h"
#include "beamline/optical_block.h"

namespace zefa {

class BLOCK_Rotate : public BLOCK_Optic {
 public:
  BLOCK_Rotate(const char* label, BLOCK* after);
  BLOCK* Clone() const override;
  // With the check flag nothing; otherwise the own matrix is the rotation.
  bool RecomputeMatrices(int check) override;
  void SetLengthMode(int) override {}
  double MainField() override { return SettingRigidity(); }
  double GetAngle() const { return angle_; }
  void SetAngle(double degrees);

 private:
  double angle_ = 0;
};

class BLOCK_Shift : public BLOCK_Optic {
 public:
  BLOCK_Shift(const char* label, BLOCK* after);
  BLOCK* Clone() const override;
  void SetLengthMode(int) override {}
  double MainField() override { return SettingRigidity(); }
  // x (mm), a (mrad), y (mm), b (mrad) of the offset; l and delta unused.
  BEAM& Offset() { return offset_; }

 private:
  BEAM offset_;
};

}  // namespace zefa
