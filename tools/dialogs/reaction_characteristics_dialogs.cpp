/*
 * Shows the characteristics of a reaction in three nested dialogs. The first owns the ReactionNew
 * and prints its radii, barriers and other values; its energy button sets the energy on that
 * object and opens T_RCE_Dlg, which prints the energy-dependent values from the same object by
 * reference. Both have three buttons that open TParticipant_Dlg for the compound, target or
 * projectile, and from there the nuclide database can be opened. The inner dialogs borrow their
 * data, so the first must outlive them, which holds because each runs inside a call to Execute.
 */
#include "tools/dialogs/reaction_characteristics_dialogs.h"

#include <initializer_list>
#include <string>

#include "beamline/beam_line.h"
#include "deexcitation/reaction_new.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "settings/global_objects.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Limits both what can be typed and the part of the text that CmOk parses.
constexpr int kEnergyTextLimit = 19;
constexpr double kLowestEnergy = 0.001;  // MeV/u

struct TableValue {
  int id;
  const char* format;
  double value;
  bool mayBeUnknown = false;
};

void PrintTable(Dialog& dialog, std::initializer_list<TableValue> values) {
  // Only entries flagged mayBeUnknown are compared with kAbsentValue; in the others that value
  // would be printed as a plain number. A new row that can lack data needs the flag.
  for (const TableValue& v : values)
    dialog.SetText(v.id, v.mayBeUnknown && v.value == kAbsentValue ? std::string("unknown") : Format(v.format, v.value));
}

// The compound ("%s*"), target and projectile buttons, ids first..first + 2;
// each opens the participant table.
void BindParticipantButtons(Dialog& dialog, ReactionNew& reaction, int first) {
  // The order must match ShowParticipantCaptions, or a button would open a participant other than
  // the one it names. The handlers keep these pointers, so reaction has to live as long as the
  // dialog can receive commands.
  Participant* participants[] = {&reaction.compound, &reaction.target, &reaction.projectile};
  for (int k = 0; k < 3; ++k) {
    Participant* p = participants[k];
    dialog.OnCommand(first + k, [&dialog, p] { TParticipant_Dlg(&dialog, *p).Execute(); });
  }
}

void ShowParticipantCaptions(Dialog& dialog, const ReactionNew& reaction, int first) {
  dialog.SetText(first, reaction.compound.GetText() + "*");
  dialog.SetText(first + 1, reaction.target.GetText());
  dialog.SetText(first + 2, reaction.projectile.GetText());
}

}  // namespace

T_REACTION_CHARACTERISTICS_Dlg::T_REACTION_CHARACTERISTICS_Dlg(QWidget* parent, int resourceId)
    : Dialog(parent, resourceId), reaction_(std::make_unique<ReactionNew>(0)) {
  SetTextLimit(kCharacteristicsEnergyEdit, kEnergyTextLimit);
  BindParticipantButtons(*this, *reaction_, kReactionTableParticipants);
  OnCommand(kCharacteristicsEnergyButton, [this] { CmOk(); });
}

// Defined here, where ReactionNew is a complete type, as the deleter of the unique_ptr requires.
T_REACTION_CHARACTERISTICS_Dlg::~T_REACTION_CHARACTERISTICS_Dlg() = default;

void T_REACTION_CHARACTERISTICS_Dlg::SetupWindow() {
  const ReactionNew& r = *reaction_;
  // Each id names the control for its value, and the ids do not run in sequence, so the pairs must
  // be kept together when rows are moved.
  PrintTable(*this, {{24315, "%.2f", r.Q, true},
                     {24361, "%.2f", r.sumSharpRadii},
                     {24360, "%.2f", r.sumHalfDensityRadii},
                     {24316, "%.2f", r.Rint},
                     {24319, "%.2f", r.R0},
                     {24317, "%.2f", r.Rint2},
                     {14689, "%.2f", r.RintB},
                     {24318, "%.2f", r.Rbar},
                     {24320, "%.2f", r.Rc},
                     {24345, "%.2f", r.VC},
                     {24321, "%.2f", r.VC_Rbar},
                     {24322, "%.2f", r.VC_Rc},
                     {14688, "%.2f", r.Bint},
                     {24323, "%.2f", r.Xf},
                     {24324, "%.1f", r.TKE1},
                     {24325, "%.1f", r.TKE2},
                     {24326, "%.1f", r.SymmetricFissionTKE()}});
  ShowParticipantCaptions(*this, r, kReactionTableParticipants);
  SetText(kCharacteristicsEnergyEdit, TidyNumber("%.3f", r.energy));
}

// Opens the energy table without closing this dialog, so several energies can be tried in turn.
void T_REACTION_CHARACTERISTICS_Dlg::CmOk() {
  double energy = CellDouble(Text(kCharacteristicsEnergyEdit).substr(0, kEnergyTextLimit));
  // An energy of 0, a negative one or 0.0004 becomes 0.001, and the field is rewritten to show the
  // value used. The text repeats kLowestEnergy and must change with it.
  if (energy < kLowestEnergy) {
    energy = kLowestEnergy;
    SetText(kCharacteristicsEnergyEdit, "0.001");
  }
  // Has to come before the table opens, because T_RCE_Dlg only reads the values and sets no energy
  // itself.
  reaction_->SetEnergy(energy);
  T_RCE_Dlg(this, *reaction_).Execute();
}

T_RCE_Dlg::T_RCE_Dlg(QWidget* parent, ReactionNew& reaction, int resourceId)
    : Dialog(parent, resourceId), reaction_(reaction) {
  BindParticipantButtons(*this, reaction_, kEnergyTableParticipants);
}

void T_RCE_Dlg::SetupWindow() {
  const ReactionNew& r = reaction_;
  // Some neighbouring rows have their ids swapped, such as 14335 for Lgrazing2 before 14334 for
  // Lgrazing; the id alone decides where a value appears.
  PrintTable(*this, {{14325, "%.1f", r.labEnergy},
                     {14326, "%.2f", r.energy},
                     {14327, "%.1f", r.cmEnergy},
                     {14328, "%.1f", r.excitation, true},
                     {14329, "%.2f", r.eta},
                     {14330, "%.2f", r.waveNumber},
                     {14331, "%.2f", r.halfClosestApproach},
                     {14333, "%.2f", r.quantumGrazingAngle},
                     {14332, "%.2f", r.grazingAngle},
                     {14335, "%.1f", r.Lgrazing2},
                     {14334, "%.1f", r.Lgrazing},
                     {14337, "%.1f", r.sigmaGrazing},
                     {14336, "%.1f", r.sigmaGrazing2},
                     {14457, "%.1f", r.sigmaReaction},
                     {14338, "%.2f", r.grazingDistance},
                     {14339, "%.2f", r.diffractionAngle},
                     {24422, "%.2f", r.bassBarrier},
                     {24421, "%.2f", r.bassFusionRadius},
                     {24420, "%.1f", r.bassSigma[0]},
                     {24423, "%.1f", r.sigmaInteraction}});
  ShowParticipantCaptions(*this, r, kEnergyTableParticipants);
}

TParticipant_Dlg::TParticipant_Dlg(QWidget* parent, Participant& participant, int resourceId)
    : Dialog(parent, resourceId), participant_(participant) {
  OnCommand(kParticipantDatabaseButton, [this] {
    // Without a global selected nucleus the button does nothing. Otherwise that shared object is
    // overwritten with the participant, and the database dialog works on it and not on
    // participant_.
    if (gSelectedNucleus == nullptr) return;
    gSelectedNucleus->SetNucleus(participant_);
    RunRegisteredDialog(kNuclideDatabaseDialog, this, *gSelectedNucleus);
  });
}

void TParticipant_Dlg::SetupWindow() {
  const Participant& p = participant_;
  SetCaption(p.GetText());
  PrintTable(*this, {{24351, "%.2f", p.massExcess, true},
                     {24352, "%.2f", p.sharpRadius},
                     {24353, "%.2f", p.radiusB},
                     {24354, "%.2f", p.halfDensityRadius},
                     {24355, "%.2f", p.halfDensityRadiusB},
                     {24356, "%.2f", p.radiusD},
                     {24357, "%.2f", p.bassRadius}});
}

void RegisterReactionCharacteristicsDialog() {
  RegisterDialog(kReactionCharacteristicsTable, [](QWidget* parent, Creglage&) -> int {
    // Checked before the dialog and its reaction are constructed; without a projectile or target
    // block the caller gets the same result as a cancel.
    if (gProjectile == nullptr || gTargetBlock == nullptr) return kIdCancel;
    return T_REACTION_CHARACTERISTICS_Dlg(parent).Execute();
  });
}

}  // namespace zefa::ui
