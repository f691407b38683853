#pragma once
// A pocket calculator with immediate execution: two-operand operations apply
// from left to right as their operator keys are pressed, without precedence;
// unary functions act at once on the number shown. Keys are characters:
// digits, '.', the operators "+-*/=%" with Enter (13) as '=', 'X' (x to the
// power y), 'C' clear, Backspace (8), '_' change sign, 'Q' sqrt, 'G' lg, 'N' ln,
// 'E' exp, 'I' 'S' 'T' sin cos tan, 'A' 'O' asin acos, 'R' 'D' convert the
// number shown to radians or degrees.

#include <string>

namespace zefa {

inline constexpr char kCalculatorEnter = 13;
inline constexpr char kCalculatorBackspace = 8;
inline constexpr int kCalculatorTypedLimit = 22;
inline constexpr int kCalculatorResultLimit = 23;

class PocketCalculator {
 public:
  enum class Status { kResult, kEntry, kError };

  // Processes one key (upper-cased first); unknown keys do nothing.
  void Press(char key);

  // The display: "-" in front when negative, then the text.
  std::string Display() const { return (negative_ ? "-" : "") + text_; }
  Status GetStatus() const { return status_; }
  bool Degrees() const { return degrees_; }
  // The angle unit of the trigonometric keys; 'R' and 'D' convert from the unit
  // in force before the change, so set it after pressing them.
  void SetDegrees(bool degrees) { degrees_ = degrees; }

 private:
  double Value() const;
  void BeginEntry();
  void Fail();
  void ShowResult(double x);
  void Operator(char key);
  void Unary(char key);

  Status status_ = Status::kResult;
  char pending_ = '=';
  std::string text_ = "0";
  bool negative_ = false;
  double accumulator_ = 0;
  bool degrees_ = true;
};

// The text the calculator shows for a result: "%0.8e" outside 1e-8 .. 1e8
// (also for 0), else "%0.13f" of the value rounded to 1e-12 when that is
// larger, trailing zeros and a stray last digit of the 13th decimal place
// dropped; the sign apart (negative set for a negative value).
std::string CalculatorResultText(double x, bool& negative);

}  // namespace zefa
