/*
 * Runs the pocket calculator as a small state machine fed one key at a time. Press edits the typed
 * text or passes the key to Operator or Unary, which compute with accumulator_ and write the
 * answer back through CalculatorResultText. The number shown is held as text_ without its sign,
 * which is in negative_, and Value joins the two. The status tells whether the next digit starts a
 * new number, continues the typed one or is ignored until 'C' after an error.
 */
#include "tools/calculators/pocket_calculator.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "foundation/kinematics.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

constexpr int kFixedDecimals = 13;
constexpr int kStrayZeroRun = 5;

void DropTrailingZeros(std::string& text) {
  while (!text.empty() && text.back() == '0') text.pop_back();
}

bool IsOperatorKey(char key) {
  switch (key) {
    case '+': case '-': case '*': case '/': case '=': case '%': case 'X': case kCalculatorEnter:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string CalculatorResultText(double x, bool& negative) {
  const bool exponent = std::fabs(x) > 1e8 || std::fabs(x) < 1e-8;
  // Taking the larger of the rounded value and x lifts results that fell just short:
  // 2.9999999999999 becomes 3.
  std::string text =
      exponent ? Format("%0.8e", x) : Format("%0.13f", std::max(std::floor(x * 1e12 + 0.5) * 1e-12, x));
  negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  if (!exponent) {
    // Stops at the decimal point, so the zeros of 100 survive.
    DropTrailingZeros(text);
    // Rounding noise of the last printed decimal: "1.0000000000001" is 1.
    const std::size_t point = text.find('.');
    const bool lastDecimal = point != std::string::npos && text.size() - point - 1 == kFixedDecimals;
    // The last digit counts as noise when the five before it are zeros; 0.1234567890123 keeps all
    // its digits.
    if (lastDecimal && text.back() != '0' &&
        text.compare(text.size() - 1 - kStrayZeroRun, kStrayZeroRun, std::string(kStrayZeroRun, '0')) == 0)
      text.back() = '0';
    DropTrailingZeros(text);
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // The longest fixed text, that of 1e8, has 9 digits, the point and 13 decimals: 23 characters,
  // just the limit.
  if (text.size() > kCalculatorResultLimit) text.resize(kCalculatorResultLimit);
  return text;
}

double PocketCalculator::Value() const {
  const double value = std::strtod(text_.c_str(), nullptr);
  return negative_ ? -value : value;
}

void PocketCalculator::BeginEntry() {
  if (status_ != Status::kResult) return;
  status_ = Status::kEntry;
  text_ = "0";
  negative_ = false;
}

void PocketCalculator::Fail() {
  status_ = Status::kError;
  text_ = "Error";
  negative_ = false;
}

void PocketCalculator::ShowResult(double x) { text_ = CalculatorResultText(x, negative_); }

void PocketCalculator::Press(char key) {
  key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  if (status_ == Status::kError && key != 'C') return;
  const bool typedRoom = static_cast<int>(text_.size()) < kCalculatorTypedLimit;
  if (std::isdigit(static_cast<unsigned char>(key))) {
    BeginEntry();
    if (text_ == "0") text_.clear();
    if (typedRoom) text_ += key;
  } else if (key == '.') {
    BeginEntry();
    if (text_.find('.') == std::string::npos && typedRoom) text_ += '.';
  } else if (key == kCalculatorBackspace) {
    BeginEntry();
    if (text_.size() <= 1) {
      text_ = "0";
    } else {
      text_.pop_back();
    }
  } else if (key == '_') {
    // Works on a result too, without starting an entry: 5 = _ + 3 = gives -2, since the operator
    // reads the shown number again.
    negative_ = !negative_;
  } else if (key == 'C') {
    status_ = Status::kResult;
    text_ = "0";
    negative_ = false;
    // accumulator_ need not be cleared: with '=' pending, the next operator overwrites it.
    pending_ = '=';
  } else if (IsOperatorKey(key)) {
    Operator(key);
  } else {
    Unary(key);
  }
}

// Carries out the pending operation, not the one of the key just pressed: in 2 + 3 * 4 = the '*'
// first makes 5 and the '=' then 20. A second operator in a row merely replaces the pending one,
// as no new number was entered.
void PocketCalculator::Operator(char key) {
  bool computed = false;
  if (status_ == Status::kEntry) {
    status_ = Status::kResult;
    double v = Value();
    // After + or - the percentage is of the accumulator, so 200 + 10 % gives 220; after * or / it
    // is a plain hundredth, so 200 * 10 % gives 20.
    if (key == '%') {
      if (pending_ == '*' || pending_ == '/') v *= 0.01;
      if (pending_ == '+' || pending_ == '-') v = accumulator_ * v * 0.01;
    }
    computed = true;
    switch (pending_) {
      case '+': accumulator_ += v; break;
      case '-': accumulator_ -= v; break;
      case '*': accumulator_ *= v; break;
      case '/':
        if (v == 0) {
          Fail();
        } else {
          accumulator_ /= v;
        }
        break;
      case 'X':
        // The power is formed through the logarithm, which needs a base above 0.
        if (accumulator_ <= 0) {
          Fail();
        } else {
          accumulator_ = std::exp(std::log(accumulator_) * v);
        }
        break;
      default:
        computed = false;
    }
    if (computed && status_ != Status::kError) ShowResult(accumulator_);
  }
  pending_ = key;
  // Skipped after a computation, so that chains go on with the full precision rather than the
  // shown digits.
  if (!computed) accumulator_ = Value();  // "Error" reads as 0
}

void PocketCalculator::Unary(char key) {
  const double v = Value();
  const double angle = degrees_ ? DegToRad(v) : v;
  double result = 0;
  switch (key) {
    case 'Q':
      if (v < 0) return Fail();
      result = std::sqrt(v);
      break;
    case 'G':
    case 'N':
      if (v <= 0) return Fail();
      result = key == 'G' ? std::log10(v) : std::log(v);
      break;
    case 'E': result = std::exp(v); break;
    case 'I': result = std::sin(angle); break;
    case 'S': result = std::cos(angle); break;
    case 'T': result = std::tan(angle); break;
    case 'A':
    case 'O':
      if (v < -1 || v > 1) return Fail();
      result = key == 'A' ? std::asin(v) : std::acos(v);
      if (degrees_) result = RadToDeg(result);
      break;
    case 'R': result = degrees_ ? DegToRad(v) : v; break;
    case 'D': result = degrees_ ? v : RadToDeg(v); break;
    default:
      return;
  }
  accumulator_ = result;
  ShowResult(result);
  // Marks the result as an operand; with '=' pending, the next operator loads it into
  // accumulator_.
  status_ = Status::kEntry;
  pending_ = '=';
}

}  // namespace zefa
