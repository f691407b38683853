#pragma once
// TMCoptionDlg (resource 1056): the Monte Carlo options of gOptions (optics
// order, straggling, detector resolutions, apertures and acceptances, matter
// effects, reaction point, sign and dP/P conventions, envelope orientation,
// the widths of integer-valued plots, the input-rays options). OK stores
// them; Cancel keeps what the set-up brought in line (the order lowered to
// the configuration's highest, lateral straggling off, and for fission the
// momentum distribution following the angular one).

#include "platform/ui/dialog.h"

namespace zefa::ui {

enum McOptionsControl : int {
  kMcoHighestOrder = 9100,
  kMcoOrderFirst = 9110,  // .. 9114: orders 1..5
  kMcoStragglingAngular = 8311,
  kMcoStragglingEnergy = 8312,
  kMcoStragglingLateral = 8313,
  kMcoResolution = 8314,
  kMcoXYResolution = 8315,
  kMcoDefect = 8316,
  kMcoReactionAngular = 8317,
  kMcoReactionMomentum = 8318,
  kMcoCharge = 8319,
  kMcoLossReaction = 8320,
  kMcoEqualCrossSections = 8321,
  kMcoAngularAcceptance = 8329,
  kMcoSignFirst = 8331,  // .. 8333
  kMcoEnvelopeShow = 8365,
  kMcoUseBore = 8366,
  kMcoXSigma = 8396,
  kMcoYSigma = 8397,
  kMcoInputSigma = 18286,
  kMcoRecycleInput = 18287,
  kMcoAbsolute = 18291,
  kMcoLocal = 18292,
  kMcoCosy = 18295,
  kMcoTransport = 18296,
  kMcoMakeDefault = 10519,
};

// The reactions 2..7 whose fragments come from fission: their angular and
// momentum distributions go together, and they have conjugate fragments.
inline bool IsFissionReaction(int reaction) { return reaction >= 2 && reaction <= 7; }

class TMCoptionDlg : public Dialog {
  Q_OBJECT

 public:
  // source: the isotope source of the Monte Carlo dialog (0..3).
  TMCoptionDlg(QWidget* parent, bool fission, int source);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void EvReactionAngular();

  bool fission_;
  int source_;
};

}  // namespace zefa::ui
