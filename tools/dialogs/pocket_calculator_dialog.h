#pragma once
// TCalc: the pocket calculator window. Every key is a button whose id is the
// key's character, so a key typed and a button clicked take the same path; a
// typed key flashes its button. Escape closes the window.

#include "platform/ui/dialog.h"
#include "tools/calculators/pocket_calculator.h"

class QKeyEvent;

namespace zefa::ui {

inline constexpr int kCmMathematicalCalculator = 93;
inline constexpr int kPocketCalculatorDialog = 91;
inline constexpr int kCalculatorDisplay = 94;
inline constexpr int kCalculatorRadians = 'R';
inline constexpr int kCalculatorDegrees = 'D';

class TCalc : public Dialog {
  Q_OBJECT

 public:
  explicit TCalc(QWidget* parent, int resourceId = kPocketCalculatorDialog);

  // Processes a key as its button does and shows the display.
  void ProcessKey(char key);
  const PocketCalculator& Calculator() const { return calculator_; }

 protected:
  void SetupWindow() override;
  bool Command(int id) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateDisplay();
  void FlashButton(int id);

  PocketCalculator calculator_;
};

}  // namespace zefa::ui
