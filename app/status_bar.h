#pragma once
// The frame's status bar: the message area, where menu hints and progress
// lines show, then four recessed text gadgets (calculation count, rate sum,
// charge states, distribution info) and the charge-state check box (id 26233)
// that sits over the left edge of the charge-state gadget.

#include <QStatusBar>
#include <array>
#include <string>

class QCheckBox;
class QLabel;

namespace zefa {

class StatusBar : public QStatusBar {
  Q_OBJECT

 public:
  enum Gadget { kCalcCount, kRateSum, kChargeStates, kDistributionInfo, kGadgetCount };

  explicit StatusBar(QWidget* parent = nullptr);

  // Clears the hint and shows the text (a blank when empty), repainted at once.
  void SetStatusText(const std::string& text);
  void SetGadgetText(Gadget gadget, const std::string& text);
  QString GadgetText(Gadget gadget) const;
  QRect GadgetRect(Gadget gadget) const;

  QCheckBox* ChargeStateCheckBox() const { return checkBox_; }
  // 3 pixels right of the charge-state gadget's left edge, centred on it;
  // the box follows the gadget by itself.
  void PlaceCheckBox();

 signals:
  void checkBoxClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QLabel*, kGadgetCount> gadgets_{};
  QCheckBox* checkBox_ = nullptr;
};

}  // namespace zefa
