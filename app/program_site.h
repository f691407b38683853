#pragma once
// Pages of the program's own web site: below the documentation base address
// of the program settings (gDocumentationBase). Without that address, and for
// pages on servers the program has no address of, the user is told that no
// address is set.

#include <string>
#include <string_view>

namespace zefa {

// Opens the page below the program site's base; false (the user told) when
// no base is set or the page cannot be opened.
bool OpenProgramSitePage(std::string_view relative);
// Tells the user that no address is set for the named page.
void ReportNoAddress(std::string_view page);
// Opens the page below a configured base address, or tells the user that no
// address is set for the named page.
void OpenConfiguredPage(const std::string& base, std::string_view relative, std::string_view page);

}  // namespace zefa
