/*
 * Lays out a fragment's velocity ratios and momentum widths as text, in two passes. The first
 * computes a row per entry of the model table straight from the velocity and width formulas; the
 * second runs the convolution once per variant and reads its outcome from the shared
 * gMomentumDistributionResult. Both depend on the global options, which the second pass changes
 * while it runs.
 */
#include "reactions/velocity_file.h"

#include <array>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "reactions/parallel_momentum.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kVariants = 3;

struct ModelRow {
  const char* velocity;
  const char* width;
  int velocityModel;
  int widthModel;
};
constexpr std::array<ModelRow, 3> kModelRows = {{{"Borrel", "Goldhaber", kVelocityBorrel, kWidthGoldhaber},
                                                 {"Morrissey", "Morrissey", kVelocityMorrissey, kWidthMorrissey},
                                                 {"Rami", "Friedman", kVelocityRami, kWidthFriedman}}};
// Indexed by the value the loop writes into ConvolutionMethod, so the order must follow that
// option's 0, 1, 2.
constexpr std::array<const char*, kVariants> kVariantNames = {"Qg", "dS", "Qg+dS"};

double VelocityRatio(int model, const Creglage& fragment, double E) {
  switch (model) {
    case kVelocityBorrel:
      return FragmentVelocityRatioByModel(*gProjectile, fragment, E, model, true, gTargetBlock->Material(), false);
    case kVelocityMorrissey:
      return FragmentVelocityRatioModel5(*gProjectile, fragment, E);
    default:
      return FragmentVelocityRatioRami(fragment, E);
  }
}

}  // namespace

std::string VelocityFileText(const Creglage& fragment, double E, const std::string& reactionLine) {
  const bool beam = fragment.IsSetting();
  const double gamma = GammaFromEnergy(E);
  const double asymmetry = gOptions->MomentumAsymmetry;
  std::string text = reactionLine + "\n\n" + kVelocityFileHeader;
  for (const ModelRow& row : kModelRows) {
    const double mean = VelocityRatio(row.velocityModel, fragment, E);
    const double sigma = MomentumWidth(fragment, row.widthModel, true, beam);
    // The model widths are taken before the factor gamma, while the convolution rows start from
    // the multiplied width and divide. With sigmaG 200 and asymmetry 10 the sides become 220 and
    // 180.
    const double sigmaG = sigma * gamma;
    text += Format("\n%s\t%s\t %.4f\t%.4f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f", row.velocity, row.width, mean,
                   mean + MomentumSpreadShift(fragment, E, sigmaG), sigma, sigmaG, (1 + 0.01 * asymmetry) * sigmaG,
                   (1 - 0.01 * asymmetry) * sigmaG, asymmetry);
  }
  // The loop overwrites the user's option, so its value on entry is held here to be restored at
  // the end of the scope.
  const ScopedValue method(gOptions->ConvolutionMethod, gOptions->ConvolutionMethod);
  for (int i = 0; i < kVariants; ++i) {
    gOptions->ConvolutionMethod = i;
    ParallelMomentumDistribution(fragment, E, -1, 1.0);
    // Refers to the shared result, so the row must be written before the next variant runs.
    const MomentumDistributionResult& r = gMomentumDistributionResult;
    const double sigma = beam ? 0 : r.sigma;
    const double left = beam ? 0 : r.leftSigma;
    const double right = beam ? 0 : r.rightSigma;
    const double sides = left + right;
    // Inverts the split of the model rows: sides 220 and 180 give 100 * (440 / 400 - 1) = 10. The
    // beam's zero sides would divide by zero, hence the absent value.
    const double shape = sides > 0 ? 100 * (2 * left / sides - 1) : kAbsentValue;
    text += Format("\nConvol\t%s\t %.4f\t%.4f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f", kVariantNames[i],
                   r.meanVelocityRatio, r.peakVelocityRatio, sigma / gamma, sigma, left, right, shape,
                   r.separationEnergy);
  }
  return text;
}

}  // namespace zefa
