#pragma once
// Caption lines that say under which settings a plot, report or list was
// computed (beam and target, setting fragment, blocks of the line, wedges and
// dipole rigidities, the excitation-energy and fusion-evaporation models, the
// fusion reaction in the target), in the plot markup ('$' superscript, '~'
// subscript), and two small text helpers of the plot windows.
//
// Implementation: setting_descriptions.cpp (line and beam captions, helpers)
// and model_setting_texts.cpp (excitation and fusion texts).

#include <string>

namespace zefa {

struct PrefragmentSettings;

// Kind 0: beam (or the ion-source voltage under the ISOL method) and target;
// with full also the stripper, the setting nucleus and the one-letter codes of
// the line. Kind 1: momentum acceptance and wedges; with full also the dipole
// rigidities. Another kind answers the text of the previous call.
std::string SettingsSummaryText(int kind, bool full);
// Excitation-energy method 0..3 with its parameters (method 2 those of the
// record; none takes gPrefragmentSettings), the thermalization when asked, the
// limiting temperature when asked and the user's mass file when the mass model
// reads it; method 7 the fusion-evaporation model's settings. "" for another method.
std::string ExcitationMethodText(int method, const PrefragmentSettings* record, bool thermalization,
                                 bool limitTemperature);
// Refills gFusionTargetTable, then the excitation range (e1 to e2, MeV), the
// fusion cross section cs (mb) and the Bass barrier of gFusionCompound. A
// negative e1 (e2) takes the lower (upper) excitation energy of the target's
// entrance and exit; a negative cs the average over the target, followed by
// the average fusion-fission cross section.
std::string FusionSettingsText(double e1, double e2, double cs);
// The text without its '$' characters.
std::string StripMarkup(const std::string& text);
// strcmp order of the two texts: negative, 0 or positive.
int CompareText(const char* a, const char* b);

}  // namespace zefa
