/*
 * Builds relative web addresses from a nucleus's numbers or text and joins them with configured
 * bases when a page is opened. OpenOutsidePage looks up the command id in the table and passes the
 * entry's base with the result of OutsidePageAddress to the shell. The isomer chart goes another
 * way: IsomerChartPage supplies the page number that IsomerChartAddress puts into the picture's
 * path.
 */
#include "views/outside_pages.h"

#include <algorithm>
#include <cctype>

#include "foundation/chart_tables.h"
#include "foundation/element_names.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "settings/internet_options.h"
#include "settings/isomer_list.h"

namespace zefa {

// The entries point at the base strings, so a base changed at run time is used at the next
// opening.
const OutsidePage kOutsidePages[kOutsidePageCount] = {
    {kCmElementCardPage, "Isotopes of Z (web)", &gElementCardBase},
    {kCmNuclideChartPage, "Nuclide chart (web)", &gNuclideChartBase},
    {kCmNuclideDataPage, "Nuclide data (web)", &gNuclideDataBase},
    {kCmIsotopeTablePage, "Isotope table (web)", &gIsotopeTableBase},
    {kCmEncyclopediaPage, nullptr, &gEncyclopediaBase},
};

std::string OutsidePageAddress(int id, const Celement& nucleus) {
  const int Z = nucleus.GetZ();
  switch (id) {
    case kCmElementCardPage:
      return Format("nudat2/wcbyz.jsp?z=%d", Z);
    case kCmNuclideChartPage:
      return Format("nudat2/reCenter.jsp?z=%d&n=%d", Z, nucleus.GetN());
    case kCmNuclideDataPage:
      // The doubled percent sign prints one, giving an encoded comma: Z 50 and A 132 end in
      // "50%2C132".
      return Format("cgi-bin/nuclinfo2014?%d%%2C%d", Z, nucleus.GetA());
    case kCmIsotopeTablePage:
      // A is padded to four digits behind Z, so Z 50 and A 132 give 500132.
      return Format("toi/nuclide.asp?iZA=%d%04d", Z, nucleus.GetA());
    case kCmEncyclopediaPage:
      return std::string(ElementName(Z));
    default:
      return {};
  }
}

std::string OutsidePageLabel(const OutsidePage& page, const Celement& nucleus) {
  if (page.label != nullptr) return page.label;
  return Format("Wiki: %s (Z=%d)", nucleus.GetText(7).c_str(), nucleus.GetZ());
}

bool OpenOutsidePage(int id, const Celement& nucleus) {
  for (const OutsidePage& page : kOutsidePages)
    if (page.id == id) return ui::OpenWebPage(*page.base, OutsidePageAddress(id, nucleus));
  return false;
}

std::string IsomerChartAddress(int page, const Celement& nucleus) {
  std::string text = nucleus.GetText(0);
  // Leading blanks go first, or the cut at the next blank would leave nothing. A text of blanks
  // only becomes empty.
  text.erase(0, text.find_first_not_of(' '));
  text = text.substr(0, text.find(' '));
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Format("isomers/chart/chart%d/%s.gif", page, text.c_str());
}

int IsomerChartPage(const Celement& nucleus) {
  if (gDocumentationBase.empty()) return 0;
  const int index = FindListedIsomer(nucleus);
  // A negative index means that the nucleus is not listed, so it must be caught before indexing
  // the list.
  if (index < 0) return 0;
  return std::max(gIsomerList[index].value1, 0);
}

}  // namespace zefa
