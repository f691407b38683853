#pragma once
// TShowSetup: the tall panel at the left of the main window that shows the
// experiment at a glance: projectile, energy and intensity, the compound
// nucleus of fusion, the setting fragment, the target and stripper panels, the
// block list and a bottom box with the file names, version, total momentum
// acceptance, mechanism and a slideshow. Three small buttons open the
// projectile, compound and fragment dialogs of the main window.
//
// Painting only draws. The upkeep a paint finds due (reset of changed optics,
// the stripper's tilt, the options save every third paint with changed option
// groups, recalculation of the optics, the fusion compound check and the
// messages) runs in a handler the paint posts.

#include <array>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace zefa {

class Cproj;
class TMyButton;
class TShowBlock;
class TShowSetup2;

// Read by the chart and the main window's layout.
inline int gSetupPanelX = 2;
inline int gSetupPanelY = 2;
inline int gSetupPanelWidth = 280;
inline int gSetupPanelHeight = 0;
// While above 0 the panel neither paints nor advances the slideshow.
inline int gSetupPaintLock = 0;

// What the user is told when the abrasion-fission regions of the mechanism
// shown were made again for another beam, energy or target.
inline constexpr const char* kRegionsRemadeText =
    "AF excitation energy regions have been changed due to modifications in the beam-target combination.";
inline constexpr const char* kRegionsRemadeCaption = "Check AF settings";
// Set while the mechanism dialog is open: the panel keeps the mechanism it showed last.
inline bool gSetupMechanismFrozen = false;
inline int gSetupShownMechanism = 0;
// Paints that found changed option groups since the last automatic save.
inline int gOptionsSaveCount = 0;

inline constexpr int kCmSetupProjectile = 12001;
inline constexpr int kCmSetupFragment = 12013;
inline constexpr int kCmSetupCompound = 12023;
inline constexpr int kSetupSlideCount = 14;
inline constexpr int kSetupSlideTimer = 16200;
inline constexpr int kSetupSlidePeriodMs = 10000;

// The energy line's number and unit: the ion-source voltage in "kV" for the
// ISOL mechanism, else the energy in "MeV/u" from 1 MeV/u on, below in "KeV/u".
struct SetupEnergy {
  std::string value;
  std::string unit;
};
SetupEnergy SetupEnergyText(const Cproj& projectile, int mechanism);

// The picture's size in a box: scaled by 2/3 while wider, then while higher
// than the box; {0, 0} when the scale ends at 0.15 or below.
struct SlideSize {
  int width = 0;
  int height = 0;
};
SlideSize FitSlide(int width, int height, int boxWidth, int boxHeight);

// A box of the top box's right edge: a cached result of the shown mechanism
// ("a-a", "fus", "EMfis", "FuFis", "AF lo", "AF mi", "AF hi") with its size,
// and "secR" with the secondary-reaction entries (refreshed first) while
// that option is on.
struct SetupCacheBox {
  std::string label;
  int count = 0;
};
std::vector<SetupCacheBox> SetupCacheBoxes(int mechanism);

// The "CS file" row: the user cross sections live in their own file, which
// has a name and entries, and the display option asks for it.
bool ShowsCrossSectionFile();

class TShowSetup : public ui::Window {
  Q_OBJECT

 public:
  explicit TShowSetup(QWidget* parent);
  ~TShowSetup() override;

  TShowBlock* TargetPanel() const { return blockPanels_[0]; }
  TShowBlock* StripperPanel() const { return blockPanels_[1]; }
  TShowSetup2* BlockList() const { return blockList_; }
  TMyButton* FragmentButton() const { return fragmentButton_; }
  TMyButton* CompoundButton() const { return compoundButton_; }
  const ui::Rect& TopBox() const { return topBox_; }
  const ui::Rect& BlockBox() const { return blockBox_; }
  const ui::Rect& BottomBox() const { return bottomBox_; }
  const ui::Rect& PictureRect() const { return pictureRect_; }
  // The abrasion-fission regions' box (empty for other mechanisms).
  const ui::Rect& RegionBox() const { return regionBox_; }
  int LineHeight() const { return lineHeight_; }
  int TextX() const { return textX_; }
  // Called to refresh the status bar's distribution info.
  void SetShowDistributionInfo(std::function<void()> hook) { showDistributionInfo_ = std::move(hook); }

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  void EvSize(ui::Size client) override;
  void EvTimer(int id) override;
  void EvLButtonDown(unsigned flags, ui::Point point) override;
  void EvRButtonDown(unsigned flags, ui::Point point) override;
  void EvMouseMove(unsigned flags, ui::Point point) override;

  // The upkeep a paint found due, in order; each message once per cause. The
  // abrasion-fission regions are checked only while no modal dialog is open,
  // and messages found while one is open wait until the first upkeep after it
  // has closed.
  void Upkeep();
  // Rebuilds the fusion compound and its target table when beam, target or
  // stripper changed since the last check, and shows it; tells when the
  // compound does not exist. Clears ui::gBeamTargetChanged. The upkeep runs it
  // after a flagged change or a change of the shown mechanism.
  void CheckFusionCompound();

 private:
  // Tells the user once that the mass model wrote the user's mass-excess file
  // (not on a first run) and refreshes the status bar's distribution info.
  void ReportCreatedMassFile();
  // A message of the upkeep: shown at once, or kept while a modal dialog is open.
  void Tell(std::string text, std::string caption, unsigned style);
  void TellWaitingMessages();
  void Layout();
  void Rebuild();
  void RefreshBlocks();
  void GrowBlockList();
  void ClearHighlights();
  void Click(ui::Point point);
  void SendToMain(int id);
  void PaintTopBox(ui::DC& dc, int mechanism);
  void PaintCacheBoxes(ui::DC& dc, int mechanism);
  // The abrasion-fission box and a line per selected region from y; returns the y below.
  int PaintRegions(ui::DC& dc, int y);
  void SetRegionHover(bool hover);
  void leaveEvent(QEvent* event) override;
  void PaintBottomBox(ui::DC& dc, int mechanism);
  void PaintSlide(ui::DC& dc, int rowsBelow);

  int lineHeight_ = 0;
  int textX_ = 0;
  int charWidth_ = 0;
  int panelWidth_ = 0;
  int extraHeight_ = 0;
  TMyButton* projectileButton_ = nullptr;
  TMyButton* compoundButton_ = nullptr;
  TMyButton* fragmentButton_ = nullptr;
  std::array<TShowBlock*, 2> blockPanels_{};
  TShowSetup2* blockList_ = nullptr;
  ui::Rect topBox_;
  ui::Rect blockBox_;
  ui::Rect bottomBox_;
  ui::Rect listFrame_;
  ui::Rect pictureRect_;
  ui::Rect regionBox_;
  bool regionHover_ = false;
  // Beam, target and stripper as the last fusion compound check saw them.
  std::array<double, 6> fusionSignature_{-1, -1, -1, -1, -1, -1};
  // The mechanism the last upkeep showed.
  int checkedMechanism_ = -1;
  int slide_ = -1;
  bool advance_ = true;
  bool upkeepPosted_ = false;
  struct WaitingMessage {
    std::string text;
    std::string caption;
    unsigned style;
  };
  std::vector<WaitingMessage> waitingMessages_;
  std::function<void()> showDistributionInfo_;
};

// A setup panel that fills the pane and follows its size.
TShowSetup* EmbedSetupPanel(QWidget& pane);

}  // namespace zefa
