#pragma once
// TApfDlg: how prefragments are searched and how the evaporation cascade is
// calculated: the de-excitation channels (protected or debugging mode), the
// state density, tunnelling, odd-even, break-up and dissipation parameters,
// the size of the evaporation distributions and the result files. Two
// variants: the prefragment variant (resource 1044) adds the nucleus, the
// search and excitation methods and a live table of the prefragment each search
// method finds; the evaporation variant (22001) hides the nucleus.
// Most settings are live while the dialog is open (Cancel restores them); the
// size, the file version and the file and unbound-nuclei switches are written
// on OK only.

#include <array>

#include "settings/channel_flags.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"

namespace zefa::ui {

inline constexpr int kPrefragmentEvaporationDialog = 1044;
inline constexpr int kEvaporationSettingsDialog = 22001;

enum EvaporationVariant : int { kPrefragmentVariant = 0, kEvaporationVariant = 1 };

enum EvaporationSettingsControl : int {
  kApfReaction = 534,
  kApfMechanismText = 11470,
  kSearchMethodFirst = 11402,  // 11402..11404: A..C
  kExcitationSurface = 41231,
  kExcitationPerNucleon = 41232,
  kPrefragmentExcitationText = 11401,
  kModifyExcitation = 11436,
  kEpaxCrossSection = 11400,
  kPrefragmentTableFirst = 31405,  // row r of method column c: 31405 + r + 6 c
  kEvaporationPoints = 1640,
  kCrossSectionFileVersion = 11425,
  kTunnellingDistance = 11433,
  kBarrierModel = 11420,
  kBarrierFactor = 11233,
  kBarrierSettings = 11236,
  kTunnelling = 11431,
  kTakeUnbound = 11429,
  kCreateCrossSectionFile = 11427,
  kCreateReferencesFile = 11426,
  kCalculateAblation = 11428,
  kAvoidUnboundCrossSection = 11237,
  kProtectedMode = 11238,
  kDebuggingMode = 11239,
  kChannelFirst = 26173,  // 26173..26183 in the order of gEvaporationChannels
  kModeManual = 11451,
  kModeAuto = 11450,
  kAutoSettings = 11453,
  kVelocityDistribution = 11651,
  kVelocityAverage = 11652,
  kStateDensityFirst = 12181,  // 12181..12183: [A]..[C]
  kKramers = 11860,
  kDissipationBeta = 11861,
  kStepFunction = 11862,
  kDeltaEvaporation = 11234,
  kDeltaFission = 11235,
  kBreakupT050 = 11422,
  kBreakupT150 = 11423,
  kBreakupT250 = 11424,
  kBreakupDiffuseness = 11421,
  kEvaporationMakeDefault = 10519,
  kDensityPlots = 11640,
  kWidthPlots = 11641,
};

// The channels the protected mode fixes, with their values.
struct ProtectedChannel {
  int channel;
  int value;
};
inline constexpr std::array<ProtectedChannel, 8> kProtectedChannels = {
    {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {8, 1}, {9, 1}, {10, 0}}};

class TApfDlg : public TCNSDlg {
  Q_OBJECT

 public:
  TApfDlg(QWidget* parent, Celement& nucleus, int mode, int* result, int variant);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;
  void OnNucleusValid() override { Recompute(); }

 private:
  // The live settings saved for Cancel.
  struct Saved {
    int searchMethod = 0;
    int excitationMethod = 0;
    int stateDensity = 0;
    int tunnelling = 0;
    int modeManual = 0;
    int protectedChannels = 0;
    double distance = 0;
    double deltaEvaporation = 0;
    double deltaFission = 0;
    std::array<double, 3> breakupTemperature{};
    double breakupDiffuseness = 0;
    int kramers = 0;
    int stepFunction = 0;
    double beta = 0;
    ChannelSwitches channels{};
  };

  void FillControls();
  void ApplyEnabling();
  void ShowDistance();
  void ShowBarrier();
  void SearchMethodChanged();
  void ExcitationMethodChanged();
  void StateDensityChanged();
  void ModeChanged();
  void TunnellingChanged();
  void DistanceChanged();
  void DeltasChanged();
  void BreakupChanged();
  void DissipationChanged();
  void ChannelsChanged();
  void DecayModeChanged();
  void CmModifyExcitation();
  void CmAutoSettings();
  void CmBarrierSettings();
  void CheckNecessaryChannels();
  void Recompute();
  bool Manual() const;

  int variant_;
  double autoMass_;
  Saved saved_;
};

}  // namespace zefa::ui
