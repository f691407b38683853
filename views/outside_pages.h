#pragma once
// The outside web pages of nuclear data that the per-nucleus report opens for
// its nucleus: each is a configured base address (settings/internet_options.h)
// and a relative address made of Z, N or A, opened through the validated
// shell open (platform/ui/shell_open.h); and the isomer chart picture on the
// documentation site.

#include <string>

#include "foundation/nucleus.h"

namespace zefa {

// Commands of the outside-page buttons.
inline constexpr int kCmNuclideChartPage = 14323;
inline constexpr int kCmElementCardPage = 14324;
inline constexpr int kCmNuclideDataPage = 14325;
inline constexpr int kCmIsotopeTablePage = 12044;
inline constexpr int kCmEncyclopediaPage = 14319;
inline constexpr int kCmIsomerChartPage = 12040;

struct OutsidePage {
  int id;
  const char* label;       // neutral; null: made from the nucleus (the encyclopedia)
  const std::string* base;  // the configured base address
};
// The pages in the order of their buttons.
inline constexpr int kOutsidePageCount = 5;
extern const OutsidePage kOutsidePages[kOutsidePageCount];

// The page's address below its base for the nucleus; empty for another id.
std::string OutsidePageAddress(int id, const Celement& nucleus);
// The button text of the page for the nucleus.
std::string OutsidePageLabel(const OutsidePage& page, const Celement& nucleus);
// Opens the page of the button for the nucleus; false (the user told) when it
// is not configured or cannot be opened.
bool OpenOutsidePage(int id, const Celement& nucleus);

// The isomer chart picture of the nucleus below the documentation base:
// "isomers/chart/chart<page>/<nucleus text in lower case>.gif".
std::string IsomerChartAddress(int page, const Celement& nucleus);
// The isomer list's page of the nucleus when the chart can be shown (a
// documentation address is configured and the page is above 0), else 0.
int IsomerChartPage(const Celement& nucleus);

}  // namespace zefa
