#pragma once
// Caption lines that say under which settings a plot, report or list was
// computed (beam and target, setting fragment, blocks of the line, wedges and
// dipole rigidities), in the plot markup ('$' superscript, '~' subscript), and
// two small text helpers of the plot windows.

#include <string>

namespace zefa {

// Kind 0: beam (or the ion-source voltage under the ISOL method) and target;
// with full also the stripper, the setting nucleus and the one-letter codes of
// the line. Kind 1: momentum acceptance and wedges; with full also the dipole
// rigidities. Another kind answers the text of the previous call.
std::string SettingsSummaryText(int kind, bool full);
// The text without its '$' characters.
std::string StripMarkup(const std::string& text);
// strcmp order of the two texts: negative, 0 or positive.
int CompareText(const char* a, const char* b);

}  // namespace zefa
