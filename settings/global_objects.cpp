#include "settings/global_objects.h"

namespace zefa {

int gInitStage = 0;
Creglage* gSettingNucleus = nullptr;
Creglage* gSelectedNucleus = nullptr;
Ccalc* gCalc = nullptr;
Ccalc* gCalcSaved = nullptr;

}  // namespace zefa
