/*
 * Opens web pages below a base address and shows a message box through ReportNoAddress when that
 * base is empty. OpenProgramSitePage uses gDocumentationBase, while OpenConfiguredPage takes the
 * base from its caller.
 */
#include "app/program_site.h"

#include <string>

#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "settings/internet_options.h"
#include "settings/program_paths.h"

namespace zefa {

bool OpenProgramSitePage(std::string_view relative) {
  if (gDocumentationBase.empty()) {
    ReportNoAddress("the program's web site (\"Base\" in the [Documentation] section of " +
                    std::string(kSettingsFileName) + ")");
    return false;
  }
  return ui::OpenWebPage(gDocumentationBase, relative);
}

void ReportNoAddress(std::string_view page) {
  User().MessageBox("No address is set for " + std::string(page) + ".", "Web page", mb::kOk | mb::kIconInformation);
}

void OpenConfiguredPage(const std::string& base, std::string_view relative, std::string_view page) {
  if (base.empty()) {
    ReportNoAddress(page);
  } else {
    // Unlike OpenProgramSitePage, this function returns nothing, so the caller does not learn
    // whether the page opened.
    ui::OpenWebPage(base, relative);
  }
}

}  // namespace zefa
