#pragma once
// A Coulomb-fission model of the beam made for one plot in place of the
// cached one: while it lives "DeexcitFunctionPoints" is 3, so that the cross
// sections take it unchecked; the cached model and the option are put back
// when it ends, however the plot ends.

#include "reactions/fission_model_cache.h"

namespace zefa {

class TemporaryCoulombFissionModel {
 public:
  // By hand: the excitation (MeV) and cross section; 0 and 0 take them from
  // the electromagnetic fission probability. Needs gProjectile.
  TemporaryCoulombFissionModel(double excitation, double crossSection);
  ~TemporaryCoulombFissionModel();
  TemporaryCoulombFissionModel(const TemporaryCoulombFissionModel&) = delete;
  TemporaryCoulombFissionModel& operator=(const TemporaryCoulombFissionModel&) = delete;

  // The model could be computed.
  bool Prepared() const { return prepared_; }

 private:
  FissionModelCache saved_;
  int savedPoints_;
  bool prepared_ = false;
};

}  // namespace zefa
