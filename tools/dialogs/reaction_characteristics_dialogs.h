#pragma once
// Read-only tables of the textbook quantities of the beam on the production
// target, printed from ReactionNew and its Participant records:
// T_REACTION_CHARACTERISTICS_Dlg (24300, the energy-independent ones, owns
// the reaction), T_RCE_Dlg (24301, at a chosen energy per nucleon) and
// TParticipant_Dlg (24302, the radii of one participant). All are modal and
// end with "Quit".

#include <memory>

#include "platform/ui/dialog.h"

namespace zefa {
class ReactionNew;
class Participant;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kReactionCharacteristicsTable = 24300;
inline constexpr int kReactionEnergyTable = 24301;
inline constexpr int kParticipantTable = 24302;
inline constexpr int kCharacteristicsEnergyButton = 24313;
inline constexpr int kCharacteristicsEnergyEdit = 24314;
inline constexpr int kParticipantDatabaseButton = 24350;
// The compound, target and projectile buttons of the two reaction tables.
inline constexpr int kReactionTableParticipants = 24310;
inline constexpr int kEnergyTableParticipants = 24340;

class T_REACTION_CHARACTERISTICS_Dlg : public Dialog {
  Q_OBJECT

 public:
  // The beam gProjectile on component 0 of the target block's material.
  explicit T_REACTION_CHARACTERISTICS_Dlg(QWidget* parent, int resourceId = kReactionCharacteristicsTable);
  ~T_REACTION_CHARACTERISTICS_Dlg() override;

  ReactionNew& Reaction() { return *reaction_; }

 protected:
  void SetupWindow() override;
  // Enter shows the energy table.
  void CmOk() override;

 private:
  std::unique_ptr<ReactionNew> reaction_;
};

class T_RCE_Dlg : public Dialog {
  Q_OBJECT

 public:
  T_RCE_Dlg(QWidget* parent, ReactionNew& reaction, int resourceId = kReactionEnergyTable);

 protected:
  void SetupWindow() override;

 private:
  ReactionNew& reaction_;
};

class TParticipant_Dlg : public Dialog {
  Q_OBJECT

 public:
  TParticipant_Dlg(QWidget* parent, Participant& participant, int resourceId = kParticipantTable);

 protected:
  void SetupWindow() override;

 private:
  Participant& participant_;
};

// Registers 24300 (command 22905 and the fusion settings' button open it).
void RegisterReactionCharacteristicsDialog();

}  // namespace zefa::ui
