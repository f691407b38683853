/*
 * Shows an information box through the user channel in place of running a tool; callers pass a
 * capitalised singular subject, which opens the sentence.
 */
#include "platform/web/unavailable_tools.h"

#include <string>

#include "platform/system/user_channel.h"

namespace zefa::web {

void ReportUnavailable(std::string_view what) {
  User().MessageBox(std::string(what) + "\nis not available: it is not part of this program.", "Not available",
                    mb::kOk | mb::kIconInformation);
}

void CallConverter() { ReportUnavailable("The units converter"); }

void ConverterFortranC() { ReportUnavailable("The assistant to convert FORTRAN files to C"); }

}  // namespace zefa::web
