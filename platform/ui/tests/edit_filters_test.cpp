/*
 * Checks which texts FilterValidator lets through, first by asking the validator directly and then
 * by typing into a line edit that uses it together with a length limit.
 */
#include "platform/ui/edit_filters.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

// validate() takes the cursor position by reference, hence the variable; its value afterwards is
// ignored.
QValidator::State Validate(const QValidator& validator, QString text) {
  int pos = 0;
  return validator.validate(text, pos);
}

TEST(FilterValidatorTest, AcceptsTextOnlyOfTheFiltersCharacters) {
  struct Case {
    const char* filter;
    const char* text;
    bool accepted;
  };
  // In "(-} " the range ends at '}', so '~', the next ASCII character, is refused. Empty text is
  // acceptable, and nothing checks that the text forms a number.
  const Case cases[] = {
      {"0-9.eE+ -", "1.5e+3", true},
      {"0-9.eE+ -", "-2", true},
      {"0-9.eE+ -", " 7E-1", true},
      {"0-9.eE+ -", "a", false},
      {"0-9.eE+ -", "1,5", false},
      {"A-Za-z ", "He ", true},
      {"A-Za-z ", "H2", false},
      {"0-9. ", "12.5 ", true},
      {"0-9. ", "-1", false},
      {"0-9", "", true},
      {"0-9", "42", true},
      {"0-9", "4.2", false},
      {"-0-9", "-3", true},             // a leading '-' stands for itself
      {"0-9.eE+- ", "+1 -2", true},     // "+- " descends: three characters, no range
      {"0-9.eE+- ", ",", false},
      {"(-} ", "Mo 1/2(+)", true},      // '(' up to '}'
      {"(-} ", "~", false},
      {"0-9", "\u00e9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " | " + c.text);
    FilterValidator validator(c.filter);
    EXPECT_EQ(Validate(validator, QString::fromUtf8(c.text)), c.accepted ? QValidator::Acceptable : QValidator::Invalid);
  }
}

TEST(EditTypingTest, FilterAndTextLimitStopTheRefusedKeys) {
  QLineEdit edit;
  edit.setProperty("id", 3501);
  edit.setValidator(new FilterValidator("0-9.eE+ -", &edit));
  edit.setMaxLength(15);
  // The 'a' is dropped and the keys after it still arrive. In the second text the sixteenth
  // character exceeds the limit of 15.
  testing_support::TypeInto(edit, 3501, "1a.5e+3");
  EXPECT_EQ(edit.text(), "1.5e+3");
  testing_support::TypeInto(edit, 3501, "1234567890123456");
  EXPECT_EQ(edit.text(), "123456789012345");
}

}  // namespace
}  // namespace zefa::ui
