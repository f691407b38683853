#pragma once
// The decimal point of the program's C library numbers. The Qt application
// applies the environment's locale when it is made; under one with a decimal
// comma (de_DE, fr_FR) every printf and strtod of the program would write and
// read "1,5", take 1.5 as 1 and save files that do not reopen. Qt's widgets
// format through QLocale and keep the user's.

#include <clocale>

namespace zefa {

// Puts the C library's numeric category back to "C"; called once the
// application object exists.
inline void UseDecimalPointNumbers() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace zefa
