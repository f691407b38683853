#pragma once
// The main window's side of the batch rate calculation: the batch dialog, the
// secondary-reaction check of the calculation commands, the reset of the
// calculation and one results window, replaced by each new results file.

#include <QPointer>
#include <functional>
#include <string>

#include "app/batch_rates.h"

class QWidget;

namespace zefa {

class CalculationCommands;
class TListWin;

class MainWindowBatchHost : public BatchHost {
 public:
  MainWindowBatchHost(QWidget* window, CalculationCommands& calculations, std::function<void()> resetCalculation)
      : window_(window), calculations_(calculations), resetCalculation_(std::move(resetCalculation)) {}

  void RunSettingsDialog(BatchSettings& settings, double& brhoLimit) override;
  // The optimum-target command in its batch mode on gSelectedNucleus.
  double OptimumTargetThickness(double brhoLimit, bool limitOn, bool chargeStates) override;
  bool PrepareSecondaryReactions(const Celement& lower, const Celement& upper) override;
  void ResetCalculation() override { resetCalculation_(); }
  void ShowResultsFile(const std::string& path) override;

 private:
  QWidget* window_;
  CalculationCommands& calculations_;
  std::function<void()> resetCalculation_;
  QPointer<TListWin> results_;
};

}  // namespace zefa
