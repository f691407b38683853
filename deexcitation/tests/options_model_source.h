#pragma once
// For the tests of the model caches' keys without an experiment: while one
// lives, the source of their digest (settings/model_settings_digest.h) is the
// options file as written, with the beam's energy when asked, and the change
// counts of the mass tables and the nuclide states, instead of the whole
// stamp, which needs the program's line.

#include <string>

#include "documents/options_file.h"
#include "foundation/chart_tables.h"
#include "foundation/mass_model.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "settings/model_settings_digest.h"
#include "settings/plot_options.h"

namespace zefa::testing {

class OptionsModelSource {
 public:
  OptionsModelSource() {
    UseModelSettingsSource([](ModelSettingsForm form) {
      PlotOptions plot;  // the options file writes them too
      const ScopedValue<PlotOptions*> plotOptions(gPlotOptions, gPlotOptions ? gPlotOptions : &plot);
      std::string text = OptionsText() + Format("%u %u\n", MassTableChanges(), NuclideStateChanges());
      if (PartsOfForm(form).beamEnergy && gProjectile != nullptr) text += Format("%.17g\n", gProjectile->GetEnergy());
      return text;
    });
  }
  ~OptionsModelSource() { UseModelSettingsSource({}); }
  OptionsModelSource(const OptionsModelSource&) = delete;
  OptionsModelSource& operator=(const OptionsModelSource&) = delete;
};

}  // namespace zefa::testing
