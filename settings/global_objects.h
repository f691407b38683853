#pragma once
// The program-wide objects that start-up creates and teardown destroys, with the
// stage start-up has reached.

namespace zefa {

class Creglage;
class Ccalc;

extern int gInitStage;                // start-up stage reached (1, 2, 5, 6, 7, 8, 9)
extern Creglage* gSettingNucleus;     // the fragment the separator is tuned for
extern Creglage* gSelectedNucleus;    // the nucleus last chosen in a dialog or on the chart
extern Ccalc* gCalc;                  // the working calculation object
extern Ccalc* gCalcSaved;             // its saved copy

}  // namespace zefa
