#pragma once
// Outside programs and tools that are not part of this program: their
// commands tell the user so, naming them, and run nothing.

#include <string_view>

namespace zefa::web {

// Tells the user that the named program or tool is not available.
void ReportUnavailable(std::string_view what);

// The units converter and the FORTRAN-to-C assistant.
void CallConverter();
void ConverterFortranC();

}  // namespace zefa::web
