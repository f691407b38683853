// One refit (ten measuring passes) and one drawing pass of the separator
// drawing of a 40-block line on a 465 x 139 view.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/painter_dc.h"
#include "settings/program_options.h"
#include "views/scheme_drawing.h"

namespace {

using namespace zefa;

// Target, stripper and 38 blocks: quadrupole drifts, dipoles, a wedge, slits.
void BuildLine() {
  gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
  gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
  for (int i = 0; i < 38; ++i) {
    // The pattern repeats every six blocks. As 38 = 6 x 6 + 2, the first two cases occur seven
    // times and the others six.
    switch (i % 6) {
      case 0: {
        auto* dipole = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
        dipole->SetRadius(5);
        // Here i is a multiple of 6, so the bends alternate: +30 at 0, 12, 24 and 36, -30 at 6, 18
        // and 30. The line ends turned by a net 30 instead of winding round on itself.
        dipole->SetAngle(i % 12 == 0 ? 30 : -30);
        break;
      }
      case 1: {
        // The cast is unchecked, so the type must match the kind passed to CreateBlock.
        auto* drift = static_cast<BLOCK_Drift*>(CreateBlock(kDriftBlock, nullptr, nullptr));
        drift->SetDriftType(kBeamlineDrift);
        drift->SetLength(4);
        drift->SetQuadrupoles(3, 0);
        break;
      }
      case 2: CreateBlock(kDriftBlock, nullptr, nullptr); break;  // slits
      case 3: CreateBlock(kWedgeBlock, nullptr, nullptr); break;
      case 4: CreateBlock(kWienBlock, nullptr, nullptr); break;
      default: static_cast<BLOCK_Drift*>(CreateBlock(kDriftBlock, nullptr, nullptr))->SetLength(2); break;
    }
  }
}

void BM_SchemeRefitAndDraw(benchmark::State& state) {
  ProgramOptions options;
  CalcBlock calcBlock;
  gOptions = &options;
  gCalcBlock = &calcBlock;
  BuildLine();
  QImage image(465, 139, QImage::Format_RGB32);
  SchemeDrawing drawing;
  for (auto _ : state) {
    // The size repeats that of the image above, and the two must change together. Fitting inside
    // the loop makes each round pay for the refit although the view stays the same.
    drawing.Fit({465, 139});
    QPainter painter(&image);
    ui::PainterDC dc(painter);
    drawing.Draw(dc);
  }
  while (gLastBlock != nullptr) delete gLastBlock;
  // The blocks are deleted while the options and the calculation block still exist; only then are
  // the globals cleared.
  gTargetBlock = nullptr;
  gStripperBlock = nullptr;
  gCalcBlock = nullptr;
  gOptions = nullptr;
}
BENCHMARK(BM_SchemeRefitAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
