#pragma once
// How well a production model with two excitation parameters reproduces the
// user cross sections: chi-square sums and mean log differences over one line
// of nuclei on the chart (local) and over every user cross section of the
// main mechanism (total), put into a fit box.

#include <string>

#include "plot/chart_axes.h"

namespace zefa {

class CSfile;
struct chi2_box;

// The line of nuclei the local sums run over: nuclei whose firstKind value
// is value, along the secondKind axis (e.g. Z = 50 along N: the tin isotopes).
struct CrossSectionFitLine {
  int firstKind = kAxisZ;
  int secondKind = kAxisN;
  int value = 50;
};

// The model scored: cross sections in mb and its mean excitation energy per
// abraded nucleon and width (MeV).
class ExcitationFitModel {
 public:
  virtual ~ExcitationFitModel() = default;
  virtual double CrossSection(int A, int Z) = 0;
  // The lowest fragment Z the model calculates.
  virtual int LowestZ() const = 0;
  virtual double MeanEnergy() const = 0;
  virtual double Width() const = 0;
  virtual void SetExcitation(double meanEnergy, double width) = 0;
  // The parameters of the excitation-energy fit by index 0..7: the <E*>
  // coefficients 0..2, the sigma coefficients 0..2, the amplitude factor and
  // the thermalisation time coefficient.
  virtual double Parameter(int index) const = 0;
  virtual void SetParameter(int index, double value) = 0;
  // Recalculates the model with its present parameters.
  virtual void Recompute() = 0;
  // "<beam> + <target>" and the excitation method, for plot notes.
  virtual std::string ReactionText() const = 0;
  virtual std::string MethodText() const = 0;
};

// The abrasion-ablation model of projectile fragmentation.
class AbrasionAblationFitModel : public ExcitationFitModel {
 public:
  double CrossSection(int A, int Z) override;
  int LowestZ() const override;
  double MeanEnergy() const override;
  double Width() const override;
  void SetExcitation(double meanEnergy, double width) override;
  double Parameter(int index) const override;
  void SetParameter(int index, double value) override;
  void Recompute() override;
  std::string ReactionText() const override;
  std::string MethodText() const override;
};

// Clears the box, then fills it (count: local, almostCount: total; chi2,
// lod: local; almostChi2, almostLod: total) when some user cross section of
// the mechanism has a model value. The total sums run only while the store's
// chi-square flag (showChi2) is set. Stops early when gAbortCalculation is
// set (the box then stays clear). Returns 1.
int ComputeCrossSectionFit(chi2_box& box, const CSfile& data, int mechanism, const CrossSectionFitLine& line,
                           ExcitationFitModel& model);

}  // namespace zefa
