/*
 * Builds, for one beam-line block, the table of sections and keys that ties its part of a document
 * to the live object. A key joins a name, format, unit and remark to a getter and a setter, or to
 * a field's address, so one description serves both reading and writing. The block's kind decides
 * which helpers add sections, each named with the block's prefix. A table for writing leaves out
 * what the block does not hold, while one for reading keeps those sections, since the file decides
 * what is there. Order matters: General announces how many high-order lines the later optics3
 * section may apply, and a wedge's settings make the objects that its profile and shape sections
 * fill.
 */
#include "documents/block_key_table.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "beamline/block_kinds.h"
#include "beamline/fit_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "platform/system/number_conversion.h"
#include "foundation/field_ranges.h"
#include "foundation/length_ranges.h"
#include "foundation/paths.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "documents/block_part_reader.h"
#include "documents/earlier_forms.h"
#include "documents/model_keys.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr const char* kUse = "Use 1/0";
constexpr const char* kSlitComment = "0-slits, 1-ellipse";
constexpr const char* kCalibrationComment = "Input PV(0) or CH(1), A, B, dimension";
// A direction: +1 or -1 (0 for none).
constexpr QuantityRange kSignRange{-1, 1, true, true, "", true};

// A number reached through a getter and a setter of the object.
template <class T, class C, class R, class P>
ConfigKey Member(const KeySpec& spec, T* object, R (C::*get)() const, void (C::*set)(P)) {
  // The value travels as a double and is cast to the setter's own argument type, so an int setter
  // given 2.7 receives 2. T and C are separate parameters so that a derived block can be used with
  // its base's accessors, as BLOCK_ED is with BLOCK_D::Angle. The lambdas hold the raw object
  // pointer, which must point to a live object whenever they run.
  return NumberKey(
      spec, [object, get] { return static_cast<double>((object->*get)()); },
      [object, set](double v) { (object->*set)(static_cast<std::decay_t<P>>(v)); });
}

// The same for a number the object takes only above 0 (a gas's pressure or density): one not
// above 0 leaves the value in force, which the reading note says.
template <class T, class C, class R, class P>
ConfigKey PositiveMember(const KeySpec& spec, T* object, R (C::*get)() const, void (C::*set)(P)) {
  // Wraps the reader of an ordinary Member key: the old read function is moved into the new lambda
  // before key.read is replaced, so the wrapper still parses and sets exactly as Member does and
  // merely adds a note.
  ConfigKey key = Member(spec, object, get, set);
  key.read = [read = std::move(key.read)](ValueReader& in) -> KeyChange {
    // The look-ahead works on a copy, so the real read below still finds the reader at the start
    // of the value.
    ValueReader copy = in;
    const double value = copy.Number();
    KeyChange change = read(in);
    // No note is added when the read itself failed, since value would mean nothing then. The test
    // is written as a negation so that NaN is caught along with 0 and negative numbers.
    if (!in.Fault() && !(value > 0))
      in.NoteTaken(Format("holds %s, not above 0, which the block does not take: the value in force was kept.",
                          NoteNumberText(value).c_str()));
    // The change is handed on even for a refused number: a document with 0 Torr still reaches the
    // setter with 0, and keeping the old pressure is the setter's doing, not this wrapper's.
    return change;
  };
  return key;
}

// These overloads choose the key by the type of the pointed-to field. They write into the field
// directly, without a setter, so nothing in the block reacts to the new value; a field that needs
// a reaction should go through Member or NumberKey. Limits are not set here but by WithRanges at
// the place of use.
ConfigKey Field(const KeySpec& spec, int* value) { return IntKey(spec, value); }
ConfigKey Field(const KeySpec& spec, double* value) { return DoubleKey(spec, value); }
// Any number other than 0 reads as true and is written back as 1, so a 2 in the document becomes 1
// when it is saved.
ConfigKey Field(const KeySpec& spec, bool* value) {
  return NumberKey(spec, [value] { return *value ? 1.0 : 0.0; }, [value](double v) { *value = v != 0; });
}

// Adds sections named with the block's prefix.
class BlockTable {
 public:
  // Holds a reference to the caller's table and fills it in place, so the table must be declared
  // before the builder and outlive it.
  BlockTable(KeyTable& table, std::string prefix) : table_(table), prefix_(std::move(prefix)) {}
  // Opens a new section at the end of the table and returns the builder, so that keys can be
  // chained. The prefix is put in front here: with prefix "D3_" and name "General" the section is
  // "D3_General". A kind other than the common one marks a section whose content is not a plain
  // list of keys.
  BlockTable& Section(const char* name, int kind = kCommonSection) {
    table_.push_back(ConfigSection{prefix_ + name, kind, SectionLines::kKeys, {}, nullptr});
    return *this;
  }
  // Keys go to the section opened last, so a Section call must come first; a helper that opens
  // none, such as AddRfKeys, adds to its caller's section.
  BlockTable& Add(ConfigKey key) {
    table_.back().keys.push_back(std::move(key));
    return *this;
  }
  // Gives access to fields that Section leaves empty, such as the entered hook and the wedge
  // pointer. Use it before the next Section call, after which another section is the last.
  ConfigSection& Last() { return table_.back(); }
  const std::string& Prefix() const { return prefix_; }

 private:
  KeyTable& table_;
  std::string prefix_;
};

// Besides the slits section, this list decides through HoldsMatrices which kinds get the optics
// and acceptance sections, so a kind added here gains those as well when its block is optical.
bool HasSlits(int kind) {
  switch (kind) {
    case kDipoleBlock: case kWienBlock: case kDriftBlock: case kElecDipBlock: case kCompDipBlock:
    case kRFseparBlock: case kRFbuncherBlock: case kSolenoidBlock: return true;
    default: return false;
  }
}

// The General keys in table order; a block whose kind has no such field gets none.
std::vector<ConfigKey> GeneralKeys(BLOCK* block, const std::shared_ptr<int>& announcedLines) {
  // The position of a key in this list has a meaning: the caller cuts the list to its first
  // GeneralKeyCount entries. A key placed in the middle moves every later one across those cuts,
  // so the counts must be changed with it.
  std::vector<ConfigKey> keys;
  keys.push_back(LabelKey({"Name", 21, "", "", "Name of Block, Constant name 1/0"}, block));
  // Only exactly 1 enables the block; any other number that reaches the setter disables it.
  keys.push_back(WithRanges(NumberKey({"Available", 25, "%d", "", kUse}, [block] { return block->IsEnabled() ? 1.0 : 0.0; },
                           [block](double v) { block->SetEnabled(v == 1); }), {ChoiceRange(2)}));
  keys.push_back(WithRanges(NumberKey({"Length", 22, "%f", "m", "Length block for optical blocks"},
                                      [block] { return block->GetLength(true); },
                                      [block](double v) { block->SetLength(v); }),
                            {kBlockLengthRange}));
  // Blocks that are not optical end here with Name, Available and Length, whatever larger count
  // GeneralKeyCount gives for them.
  auto* optic = dynamic_cast<BLOCK_Optic*>(block);
  if (!optic) return keys;
  keys.push_back(WithRanges(NumberKey({"SE_method", 77, "%d", "", "0: S-block, 1: E-block"},
                           [optic] { return optic->GetSEMethod(); },
                           [optic](double v) {
                             // A number that is neither 0 nor 1 names no method, so both the mode
                             // and the length stay as they were.
                             if (v != 0 && v != 1) return;
                             // The length was read before; the mode must not recompute it from a
                             // geometry whose keys follow.
                             const double length = optic->GetLength(true);
                             // Changing the mode may change the length the block reports. For
                             // example, if 1.5 m was read and the new mode reports 1.2 m, the 1.5
                             // m is set again; if it still reports 1.5 m, SetLength is not called
                             // at all.
                             optic->SetLengthMode(ClampToInt(v));
                             if (optic->GetLength(true) != length) optic->SetLength(length);
                           }), {ChoiceRange(2)}));
  keys.push_back(WithRanges(NumberKey({"SecondOrder", 62, "%d", "", "Exist - 1, Non - 0"},
                           [optic] { return optic->HasSecondOrder() ? 1.0 : 0.0; },
                           [optic](double v) { optic->SetSecondOrder(v == 1); }), {ChoiceRange(2)}));
  // The two directions differ: writing gives the number of terms the block holds, while reading
  // takes the number as an announcement of the lines to come and does not create terms itself.
  keys.push_back(WithRanges(NumberKey({"ThirdOrder", 63, "%d", "", "Number of lines"},
                                     [optic] { return optic->HighOrderTerms().GetCount(); },
                                     [optic, announcedLines](double v) {
                                       // With ThirdOrder at 12 the switch goes on and the shared
                                       // counter becomes 12, which the optics3 line key then
                                       // counts down. With 0 the switch goes off and no high-order
                                       // line is applied. This change therefore has to run before
                                       // those of the lines.
                                       optic->SetThirdOrder(v >= 1);
                                       *announcedLines = static_cast<int>(v);
                                     }),
                           {kHighOrderCountRange}));
  keys.push_back(FileNameKey({"COSY file", 71, "%s"}, [optic] { return optic->MatrixFileName(); },
                             [optic](const std::string& name) { optic->SetMatrixFileName(name.c_str()); }));
  keys.push_back(WithRanges(Member({"CalculateAuto", 1, "%d", "", "0/1/2  nothing, keep_matrix, keep_field"}, optic,
                        &BLOCK_Optic::CalculateAuto, &BLOCK_Optic::SetCalculateAuto), {ChoiceRange(3)}));
  keys.push_back(WithRanges(Member({"RemotePermission", 1, "%d", "", "0/1 -  no/yes"}, optic, &BLOCK_Optic::RemotePermission,
                        &BLOCK_Optic::SetRemotePermission), {ChoiceRange(2)}));
  keys.push_back(FieldFitKey({"B-fitting", 78, "", "", "B-field: Use, Gate, Bounds"}, &optic->FieldFit()));
  keys.push_back(FieldFitKey({"S-fitting", 78, "", "", "S-field: Use, Gate, Bounds"}, &optic->SFieldFit()));
  // SetQuadrupoles takes both counts at once, so each of the two keys passes the other count as it
  // stands. Reading Before_Quad 2 and then After_Quad 3 ends with 2 and 3, as the second call
  // hands back the 2 set by the first.
  keys.push_back(WithRanges(NumberKey({"Before_Quad", 1, "%d", "", "number of quadrupoles before optic device"},
                           [optic] { return optic->QuadrupolesBefore(); },
                           [optic](double v) { optic->SetQuadrupoles(ClampToInt(v), optic->QuadrupolesAfter()); }), {kNonNegativeCountRange}));
  keys.push_back(WithRanges(NumberKey({"After_Quad", 1, "%d", "", "number of quadrupoles after  optic device"},
                           [optic] { return optic->QuadrupolesAfter(); },
                           [optic](double v) { optic->SetQuadrupoles(optic->QuadrupolesBefore(), ClampToInt(v)); }), {kNonNegativeCountRange}));
  // The two drawing switches share one setter in the same way: each key changes its own side and
  // passes the other side's present state.
  keys.push_back(WithRanges(
      NumberKey({"QB_DontDraw", 1, "%d"}, [optic] { return optic->QuadrupolesBeforeHidden() ? 1.0 : 0.0; },
                [optic](double v) { optic->SetQuadrupolesHidden(v != 0, optic->QuadrupolesAfterHidden()); }),
      {ChoiceRange(2)}));
  keys.push_back(WithRanges(
      NumberKey({"QA_DontDraw", 1, "%d"}, [optic] { return optic->QuadrupolesAfterHidden() ? 1.0 : 0.0; },
                [optic](double v) { optic->SetQuadrupolesHidden(optic->QuadrupolesBeforeHidden(), v != 0); }),
      {ChoiceRange(2)}));
  keys.push_back(WithRanges(Member({"ZmQ", 26, "%d", "", " Z - Q  = charge state settings"}, optic, &BLOCK_Optic::ChargeChange,
                        &BLOCK_Optic::SetChargeChange), {kChargeChangeRange}));
  keys.push_back(FileNameKey({"Calibration file", 23, "%s"}, [optic] { return optic->GetCalibrationFile(); },
                             [optic](const std::string& name) { optic->SetCalibrationFile(name.c_str()); }));
  return keys;
}

// How many General keys the block has: all for field elements; for a drift
// up to the quadrupoles' drawing switches when reading or when a beam-line
// drift has quadrupoles after it; 11 for other optical blocks; 3 for matter
// blocks.
std::size_t GeneralKeyCount(BLOCK* block, bool writing) {
  // The counts are positions in the GeneralKeys list: 3 ends at Length, 11 at S-fitting, 15 at
  // QA_DontDraw and 17 at the calibration file, the last key. They have to follow any insertion or
  // removal there.
  constexpr std::size_t kAll = 17, kDrift = 15, kOptical = 11, kMatter = 3;
  // The matter test comes first, so a block that counts as matter gets 3 keys regardless of the
  // tests below.
  if (block->IsMatter()) return kMatter;
  if (block->IsFieldElement()) return kAll;
  if (block->GetKind() == kDriftBlock) {
    auto* drift = static_cast<BLOCK_Drift*>(block);
    // A drift read from a document accepts 15 keys whatever its type, because the type is known
    // only from DriftSettings, which follows. When writing, a beam-line drift with 2 quadrupoles
    // after it gets 15 keys, and a standard drift gets 11.
    if (!writing || (drift->DriftType() == kBeamlineDrift && drift->QuadrupolesAfter() >= 1)) return kDrift;
  }
  return kOptical;
}

void AddCompound(BlockTable& t, BLOCK* block, bool writing) {
  // The material comes from one of two places: a matter block owns one, reached through
  // Material(), while a gas-filled separator is itself the compound. The matter pointer is kept to
  // tell the two apart further down.
  Compound* material = nullptr;
  BLOCK_Compound* matter = dynamic_cast<BLOCK_Compound*>(block);
  if (matter)
    material = &matter->Material();
  else if (auto* gfs = dynamic_cast<BLOCK_GFS*>(block))
    material = gfs;
  // A block with neither gets no Compound section at all, not an empty one.
  if (!material) return;
  t.Section("Compound");
  // A table kept for the kind reads every block of it, its block gone: the thickness line
  // starts from the kind's new layer, and each part forgets the last one's lines.
  const std::shared_ptr<LayerReading> layer = writing ? nullptr : NewLayerReading(material);
  // The hook runs a reset of the shared layer record, so that lines of an earlier reading cannot
  // mix with the present ones. Thickness and Defect share that record; when writing there is none
  // and they are given null.
  if (layer) t.Last().entered = [layer] { ForgetLayerReading(*layer); };
  // Both name lists hold five entries and the loop below runs to kMaxComponents, so raising that
  // constant above 5 requires longer lists.
  static const char* const kContents[] = {"contents1", "contents2", "contents3", "contents4", "contents5"};
  static const char* const kIndexes[] = {"0", "1", "2", "3", "4"};
  for (int i = 0; i < kMaxComponents; ++i)
    t.Add(MaterialComponentKey({kContents[i], 10, kIndexes[i], "", "Nomer,Z,Atoms,Mass"}, i, material));
  t.Add(ThicknessKey({"thickness", 11, "", "", "State,Thickness,density,angle,SolidGas,.."}, material, false, layer))
      .Add(DefectKey({"Defect", 13, "", "", "[0] choice - % or micron at 0 degree,  [1]=value; "}, material, layer))
      .Add(MixtureMolarMassKey({"MixMolarMass", 79}, material));
  // The gas-filled separator stops here: it has the material keys but none of the charge-state or
  // resolution keys, which are tied to matter blocks.
  if (!matter) return;
  t.Add(WithRanges(Member({"Use for Q-states", 70, "%d", "", kUse}, matter, &BLOCK_Compound::GetUseForQStates,
               &BLOCK_Compound::SetUseForQStates), {ChoiceRange(2)}));
  // The energy and the time and position resolutions are kept for material and Faraday cup blocks
  // alone; other matter blocks, such as a wedge, end with the charge-state key.
  if (block->GetKind() != kMaterialBlock && block->GetKind() != kFaradayCupBlock) return;
  t.Add(EnergyResolutionKey({"ResolutionE", 12, "", "", "[0] choice - % or MeV,  [1]=value; "}, material))
      .Add(ResolutionKey({"Resolution2", 32, "", "ns,mm,mm", "Time&X&Y space"}, material));
}

void AddSlits(BlockTable& t, BLOCK* block) {
  // The two shapes belong to the aperture object and apply to both planes, whereas the switches
  // and edges are kept per plane in the slits records of X and Y. The keys hold pointers into the
  // block, not copies.
  BlockAperture* a = &block->Aperture();
  t.Section("slits")
      .Add(WithRanges(Member({"SlitsShape", 1, "%d", "", kSlitComment}, a, &BlockAperture::SlitShape, &BlockAperture::SetSlitShape), {ChoiceRange(2)}))
      .Add(WithRanges(Member({"ApertureShape", 1, "%d", "", kSlitComment}, a, &BlockAperture::ApertureShape,
                  &BlockAperture::SetApertureShape), {ChoiceRange(2)}))
      .Add(SlitSwitchesKey({"X_action", 19, "", "", "Use 1/0, Show 1/0, UseApp 1/0"}, &block->X().slits))
      .Add(SlitEdgesKey({"X_size", 18, "", "", "joint,Left,L-limit,Right,R-limit"}, &block->X().slits))
      .Add(SlitSwitchesKey({"Y_action", 19, "", "", "Use 1/0, Show 1/0, UseApp 1/0"}, &block->Y().slits))
      .Add(SlitEdgesKey({"Y_size", 18, "", "", "joint,Bottom,B-limit,Top,T-limit"}, &block->Y().slits));
}

void AddOptics(BlockTable& t, BLOCK_Optic* optic, bool writing, const std::shared_ptr<int>& announcedLines) {
  // Opens up to three sections: the first-order matrix, the second-order one and the high-order
  // lines. The first is present in both directions; the other two are written only when the block
  // holds such terms.
  t.Section("optics");
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    t.Add(MatrixRowKey({Format("row%d", i + 1), 20}, &optic->OwnMatrix(), i));
  // When reading, the section is offered regardless of the block's present state, so that rows in
  // the file find a key to take them.
  if (!writing || optic->HasSecondOrder()) {
    t.Section("optics2");
    // Names count from 1 and run the two digits together: i = 1 and j = 2 give "row23", which is
    // row j of the matrix OwnSecondOrder()[i]. This stays unambiguous as long as kPhaseSpaceSize
    // is below 10.
    for (int i = 0; i < kPhaseSpaceSize; ++i)
      for (int j = 0; j < kPhaseSpaceSize; ++j)
        t.Add(MatrixRowKey({Format("row%d%d", i + 1, j + 1), 20}, &optic->OwnSecondOrder()[i], j));
  }
  const int count = optic->HighOrderTerms().GetCount();
  // Without terms a written document has no optics3 section, which matches the 0 written for
  // ThirdOrder.
  if (writing && count == 0) return;
  t.Section("optics3");
  if (writing) {
    // Each term gets its own key when writing, so the table has as many line keys as there are
    // terms, up to kMaxHighOrderLines.
    for (int i = 0; i < count && i < kMaxHighOrderLines; ++i) t.Add(HighOrderLineKey(i, optic));
    return;
  }
  // Reading: every "Line%04d" line, up to the count the key "ThirdOrder" announced.
  ConfigKey lines = HighOrderLineKey(0, optic);
  lines.name = "Line";
  lines.numbered = true;
  // The former reader is copied into the lambda before the member is overwritten, so the wrapper
  // calls the original and not itself.
  lines.read = [announcedLines, read = lines.read](ValueReader& in) -> KeyChange {
    // Parsing happens at once, while the counter is looked at only when the returned change is
    // run. With ThirdOrder 2 and three lines in the file, the first two changes bring the counter
    // from 2 to 1 and to 0, and the third returns without touching the block.
    return [announcedLines, change = read(in)] {
      if (*announcedLines <= 0) return;
      --*announcedLines;
      change();
    };
  };
  t.Add(std::move(lines));
}

void AddAngularAcceptance(BlockTable& t, BLOCK_Optic* optic) {
  // Plane 0 is X and plane 1 is Y, in step with the two name lists. Use and value belong to each
  // plane's record, while the single Shape key at the end holds for the acceptance as a whole.
  t.Section("AngAcceptance");
  static const char* const kUseKeys[] = {"X-Use", "Y-Use"};
  static const char* const kValueKeys[] = {"X-Value", "Y-Value"};
  for (int plane = 0; plane < 2; ++plane) {
    BLOCK_Component& p = optic->Plane(plane);
    t.Add(WithRanges(Field({kUseKeys[plane], 24, "%d", "", kUse}, &p.acceptanceInUse), {ChoiceRange(2)}))
        .Add(Field({kValueKeys[plane], 2, "%f", "mrad", "acceptance"}, &p.angularAcceptance));
  }
  t.Add(WithRanges(Member({"Shape", 1, "%d", "", "0 - rectangle, 1- ellipse"}, optic, &BLOCK_Optic::AngularAcceptanceShape,
               &BLOCK_Optic::SetAngularAcceptanceShape), {ChoiceRange(2)}));
}

void AddCalibrations(BlockTable& t, BLOCK_M* block) {
  t.Section("BlockCalibration");
  static const char* const kKeys[] = {"TOF", "dE", "X", "Y"};
  // The position in the name list is the index given to GetCalibration: 0 for TOF, 1 for dE, 2 for
  // X and 3 for Y. Reordering the names would attach stored coefficients to the wrong calibration.
  for (int i = 0; i < 4; ++i) t.Add(CalibrationKey({kKeys[i], 14, "", "", kCalibrationComment}, &block->GetCalibration(i)));
}

ConfigKey RigidityKey(BLOCK_Optic* optic) {
  // Shared by the dipole and the gas-filled separator so that both use the same name, format and
  // range. The value goes through SetField and is read back through MainField.
  return WithRanges(NumberKey({"Brho", 16, "%.5f", "Tm", "magnetic rigidity"}, [optic] { return optic->MainField(); },
                              [optic](double v) { optic->SetField(v); }),
                    {kBlockRigidityRange});
}

ConfigKey CalculateForKey(ClassCalculateForBlock* record) {
  // The reference to another block is kept as that block's label in plain text, and nothing here
  // checks that a block with this label exists.
  return FileNameKey({"CalculateForBlock", 38, "%s"}, [record] { return record->GetBlockLabel(); },
                     [record](const std::string& label) { record->SetLabel(label.c_str()); });
}

void AddDipole(BlockTable& t, BLOCK_D* d) {
  // A compensating dipole gets these two sections too, ahead of its own D6_Settings, since it is
  // handled as a BLOCK_D first.
  t.Section("DipoleSettings")
      .Add(RigidityKey(d))
      .Add(WithRanges(Member({"Angle", 2, "%.5f", "degrees"}, d, &BLOCK_D::Angle, &BLOCK_D::SetAngle), {kBendingAngleRange}))
      .Add(WithRanges(Member({"Radius", 2, "%.5f", "m"}, d, &BLOCK_D::Radius, &BLOCK_D::SetRadius), {kBendRadiusRange}));
  // Some key names say less than they hold: GapVert is the half gap, and UseFringeField switches
  // the entrance edge alone, the exit edge having UseExitFringeF. Curvatures and rotations are
  // written straight into the two edge records, while the other values go through setters.
  t.Section("DipoleTransport")
      .Add(Member({"Code4_N", 2, "%.4g", "", "default 0. code 4. n"}, d, &BLOCK_D::FieldIndex, &BLOCK_D::SetFieldIndex))
      .Add(Member({"Code4_B", 2, "%.4g", "", "default 0. code 4. b"}, d, &BLOCK_D::SecondOrderIndex,
                  &BLOCK_D::SetSecondOrderIndex))
      .Add(WithRanges(Member({"Calculate2Order", 1, "%d", "", kUse}, d, &BLOCK_D::SecondOrderFlag, &BLOCK_D::SetSecondOrderFlag), {ChoiceRange(2)}))
      .Add(Member({"GapVert", 2, "%.4f", "cm", "code 16.5"}, d, &BLOCK_D::HalfGap, &BLOCK_D::SetHalfGap))
      .Add(Member({"K1", 2, "%.4f", "", "code 16.7"}, d, &BLOCK_D::K1, &BLOCK_D::SetK1))
      .Add(Member({"K2", 2, "%.4f", "", "code 16.8"}, d, &BLOCK_D::K2, &BLOCK_D::SetK2))
      .Add(Field({"EntranceCurvature", 2, "%.4f", "1/m", "1/R1 - code 16.12"}, &d->EntranceEdge().curvature))
      .Add(Field({"ExitCurvature", 2, "%.4f", "1/m", "1/R2 - code 16.13"}, &d->ExitEdge().curvature))
      .Add(Field({"Beta1angle", 2, "%.4f", "deg", "code 2.0 - entrance"}, &d->EntranceEdge().rotation))
      .Add(Field({"Beta2angle", 2, "%.4f", "deg", "code 2.0 - exit"}, &d->ExitEdge().rotation))
      .Add(WithRanges(Member({"UseFringeField", 1, "%d", "", "Entrance Use 1/0"}, d, &BLOCK_D::UseEntranceEdge,
                  &BLOCK_D::SetUseEntranceEdge), {ChoiceRange(2)}))
      .Add(WithRanges(Member({"UseExitFringeF", 1, "%d", "", "Exit Use 1/0"}, d, &BLOCK_D::UseExitEdge, &BLOCK_D::SetUseExitEdge), {ChoiceRange(2)}));
}

void AddCompensatingDipole(BlockTable& t, BLOCK_D6* d) {
  // MinAngle and MaxAngle have the same range as the inclination itself and, in addition, take the
  // form of earlier documents described by InclinationSearchEnd. Apart from the block label, the
  // keys here write directly to the block's fields, so no setter runs while they are read.
  t.Section("D6_Settings")
      .Add(WithRanges(Field({"L1", 2, "%.4f", "m"}, &d->firstHalf), {kBlockPartLengthRange}))
      .Add(WithRanges(Field({"L2", 2, "%.4f", "m"}, &d->secondHalf), {kBlockPartLengthRange}))
      .Add(WithRanges(Field({"InclinationAngle", 2, "%.4f", "deg"}, &d->inclination), {kInclinationRange}))
      .Add(TakingEarlier(WithRanges(Field({"MinAngle", 2, "%.4f", "deg"}, &d->minAngle), {kInclinationRange}),
                         InclinationSearchEnd()))
      .Add(TakingEarlier(WithRanges(Field({"MaxAngle", 2, "%.4f", "deg"}, &d->maxAngle), {kInclinationRange}),
                         InclinationSearchEnd()))
      .Add(WithRanges(Field({"FaceShape", 1, "%d", "", "0-rectangle, 1-circle"}, &d->faceShape), {ChoiceRange(2)}))
      .Add(Field({"ParamToMinimize", 1, "%d"}, &d->elementToMinimize))
      .Add(CalculateForKey(d));
}

void AddGasFilledSeparator(BlockTable& t, BLOCK_GFS* g) {
  // Length in this section is the length of the gas, separate from the block length under General.
  // Presure and Density use PositiveMember, so a 0 in the document brings a reading note. The
  // spelling of a key name is part of the document format: correcting it would leave the lines of
  // existing documents without a matching key.
  t.Section("GFS_Settings")
      .Add(RigidityKey(g))
      .Add(WithRanges(Member({"Angle", 2, "%.2f", "degrees"}, g, &BLOCK_D::Angle, &BLOCK_D::SetAngle), {kBendingAngleRange}))
      .Add(WithRanges(Member({"Radius", 2, "%.3f", "m"}, g, &BLOCK_D::Radius, &BLOCK_D::SetRadius), {kBendRadiusRange}))
      .Add(Member({"Length", 2, "%.3f", "m"}, g, &BLOCK_GFS::GasLength, &BLOCK_GFS::SetGasLength))
      .Add(Member({"AutoCalculate", 1, "%d", "1/0", "1 - auto, 0-man"}, g, &BLOCK_GFS::AutomaticLength,
                  &BLOCK_GFS::SetAutomaticLength))
      .Add(Member({"OptionSetMean", 1, "%d", "1/0", "1 - Mean, 0-Set"}, g, &BLOCK_GFS::UsesMeanCharge,
                  &BLOCK_GFS::SetMeanChargeTuning))
      .Add(PositiveMember({"Presure", 40, "%.3f", "Torr"}, g, &BLOCK_GFS::Pressure, &BLOCK_GFS::SetPressure))
      .Add(PositiveMember({"Density", 41, "%.5g", "g/cm2", "for 760 Torr"}, g, &BLOCK_GFS::DensityAt760,
                  &BLOCK_GFS::SetDensity))
      .Add(Member({"CoefExchange", 2, "%.2f", "", "for dBrho/Brho"}, g, &BLOCK_GFS::ExchangeCoefficient,
                  &BLOCK_GFS::SetExchangeCoefficient))
      .Add(NumberKey({"GasFill", 42, "%d", "1/0", "Yes - 1 / No - 0"}, [g] { return g->IsGasFilled() ? 1.0 : 0.0; },
                     [g](double v) { g->SetGasFilled(ClampToInt(v)); }));
}

void AddElectrostaticDipole(BlockTable& t, BLOCK_ED* e) {
  // Angle and Radius use the accessors of the base dipole, so they share their ranges with the
  // magnetic dipole, though they are written with fewer decimals: an angle of 12.34567 degrees is
  // stored here as 12.35.
  t.Section("ElectricDipoleSettings")
      .Add(WithRanges(Member({"E_F", 2, "%f", "KV/m", "electric field"}, e, &BLOCK_ED::ElectricField,
                             &BLOCK_ED::SetElectricField),
                      {kDeflectorFieldRange}))
      .Add(WithRanges(Member({"gap", 2, "%f", "m", "distance between plates"}, e, &BLOCK_ED::Gap, &BLOCK_ED::SetGap),
                      {kPlateGapRange}))
      .Add(WithRanges(Member({"Angle", 2, "%.2f", "degrees"}, e, &BLOCK_D::Angle, &BLOCK_D::SetAngle), {kBendingAngleRange}))
      .Add(WithRanges(Member({"Radius", 2, "%.3f", "m"}, e, &BLOCK_D::Radius, &BLOCK_D::SetRadius), {kBendRadiusRange}))
      .Add(WithRanges(Member({"Direction", 1, "%d", "", "X=0 or Y=1"}, e, &BLOCK_ED::Direction, &BLOCK_ED::SetDirection), {ChoiceRange(2)}))
      .Add(Member({"BendType", 1, "%d", "", "0-cyl,1-sph,2-tor"}, e, &BLOCK_ED::BendType, &BLOCK_ED::SetBendType))
      .Add(Member({"TorRad", 2, "%.4f", "m"}, e, &BLOCK_ED::ToroidalRadius, &BLOCK_ED::SetToroidalRadius))
      .Add(WithRanges(Member({"CorrespondErho", 2, "%.7e", "J/c"}, e, &BLOCK_ED::BuildRigidity, &BLOCK_ED::SetBuildRigidity),
                      {kElectricRigidityRange}))
      .Add(WithRanges(Member({"Calculate2Order", 1, "%d", "", kUse}, e, &BLOCK_D::SecondOrderFlag, &BLOCK_D::SetSecondOrderFlag), {ChoiceRange(2)}));
}

void AddShift(BlockTable& t, BLOCK_Shift* s) {
  static const KeySpec kKeys[] = {{"ShiftX", 2, "%f", "mm"},
                                  {"AngleX", 2, "%f", "mrad"},
                                  {"ShiftY", 2, "%f", "mm"},
                                  {"AngleY", 2, "%f", "mrad"}};
  // Offset() is ordered as the names above: X shift, X angle, Y shift, Y angle. Even positions are
  // therefore shifts in mm and odd ones angles in mrad; i = 1 is AngleX and gets the direction
  // range.
  t.Section("ShiftBlockSettings");
  for (int i = 0; i < 4; ++i)
    t.Add(WithRanges(Field(kKeys[i], &s->Offset()[i]), {i % 2 == 0 ? kBeamOffsetRange : kDirectionMradRange}));
}

void AddProductionTarget(BlockTable& t, BLOCK_Compound_CS* b) {
  // Shared by material and wedge blocks. Any number above 0 marks the block as the production
  // target, and writing gives back 1 or 0.
  t.Section("ProdTarget")
      .Add(NumberKey({"ProdTarget", 60, "%d", "", "1 - Yes / 0 - No"}, [b] { return b->IsProductionTarget() ? 1.0 : 0.0; },
                     [b](double v) { b->SetProductionTarget(v > 0); }));
}

// The profile or shape file a document names is read and rewritten in the degrader folder only.
std::string DegraderFileName(const std::string& name) { return NameInsideFolder(name, gDegraderFolder); }

void AddWedge(BlockTable& t, BLOCK_Wedge* w, bool writing) {
  static const char* const kCoefficientUnits[] = {"mm^(+1)", "mm^(+0)", "mm^(-1)", "mm^(-2)", "mm^(-3)"};
  // The two file names pass through DegraderFileName on the way in, so what the block keeps, and
  // later writes, is already the confined name. The mode and storage keys stand ahead of the
  // profile and shape sections, which depend on the objects made here.
  t.Section("WedgeSettings")
      .Add(WithRanges(Member({"ProfileMode", 34, "%d", "", "0-Wedge,1-Homo,2-Curved,3-Custom"}, w, &BLOCK_Wedge::Shape,
                  &BLOCK_Wedge::SetShape), {ChoiceRange(4)}))
      .Add(WithRanges(Field({"PhysProfileDesirable", 1, "%d", "", "0-Achrom,1-Monoch,2-user-defined"}, &w->wantedProfile), {ChoiceRange(3)}))
      .Add(WithRanges(Member({"Angle", 36, "%.5f", "mrad", "wedge slope for the mode (0-Wedge)"}, w,
                             &BLOCK_Wedge::GetWedgeAngle, &BLOCK_Wedge::SetWedgeAngle),
                      {kWedgeAngleRange}))
      .Add(WithRanges(Field({"Direction", 1, "%d", "", "x=0, y=1"}, &w->plane), {ChoiceRange(2)}))
      .Add(CalculateForKey(w))
      .Add(WithRanges(Field({"DirectReverse", 1, "%d", "", "0-direct, 1-ZEFA reverse, 2-COSY"}, &w->direction), {ChoiceRange(3)}))
      .Add(FileNameKey({"ProfileFileName", 37, "%s"}, [w] { return w->GetProfileFileName(); },
                       [w](const std::string& name) { w->SetProfileFileName(DegraderFileName(name).c_str()); }))
      .Add(WithRanges(Member({"ExternalInternal", 50, "%d", "", "external=0 / internal=1"}, w, &BLOCK_Wedge::GetProfileStorage,
                  &BLOCK_Wedge::SetProfileInternal), {ChoiceRange(2)}))
      .Add(WithRanges(NumberKey({"ReadInternal", 51, "%d", "", "1 - Yes / 0 - No"},
                     [w] { return w->IsProfileInternal() && w->HasProfileObject() ? 1.0 : 0.0; },
                     [w](double v) {
                       // A 1 puts a new profile object into the wedge, replacing any it had, so
                       // that the CurvedProfile section further down has something to fill. A 0
                       // does nothing and leaves an existing profile in place.
                       if (v >= 1) w->SetCurvedProfile(std::make_unique<CurvedProfile>());
                     }), {ChoiceRange(2)}))
      .Add(FileNameKey({"CustomFileName", 65, "%s"}, [w] { return w->GetShapeFileName(); },
                       [w](const std::string& name) { w->SetShapeFileName(DegraderFileName(name).c_str()); }))
      .Add(WithRanges(Member({"CustExternalInter", 66, "%d", "", "external=0 / internal=1"}, w, &BLOCK_Wedge::GetShapeStorage,
                  &BLOCK_Wedge::SetShapeInternal), {ChoiceRange(2)}))
      .Add(WithRanges(NumberKey({"CustReadInter", 67, "%d", "", "1 - Yes / 0 - No"},
                     [w] { return w->IsShapeInternal() && w->HasShapeObject() ? 1.0 : 0.0; },
                     [w](double v) {
                       // The same preparation for the CustomShape section: the new object must
                       // exist before that section is read.
                       if (v >= 1) w->SetCustomShape(std::make_unique<CustomShape>());
                     }), {ChoiceRange(2)}))
      .Add(Field({"Porder", 1, "%d", "", "polynom order 1-4"}, &w->polynomialOrder));
  // The unit of coefficient i is mm^(1-i), so that coefficient times x^i gives mm: for i = 3,
  // mm^(-2) times mm^3. An order of up to 4 needs the five coefficients from coef0 to coef4.
  for (int i = 0; i < 5; ++i) t.Add(Field({Format("coef%d", i), 2, "%.7e", kCoefficientUnits[i]}, &w->coefficients[i]));
  // A written document carries the profile only when it is stored internally and the wedge holds
  // one; an external profile is represented by its file name alone. A table for reading always
  // offers the section.
  if (!writing || (w->IsProfileInternal() && w->HasCurvedProfile())) {
    t.Section("CurvedProfile", kCurvedProfileSection);
    // This section has no keys, so the wedge itself is attached for whoever handles the section's
    // lines to reach the profile.
    t.Last().wedge = w;
  }
  // Independent of the profile above: a wedge may write both sections, either one or neither.
  if (!writing || (w->IsShapeInternal() && w->HasCustomShape())) {
    t.Section("CustomShape", kCustomShapeSection);
    t.Last().wedge = w;
  }
}

void AddWien(BlockTable& t, BLOCK_Wien* w) {
  // E_F also accepts numbers from the least a document may hold up to the least of
  // kWienFieldRange, handled as an earlier form. LengthJustFilter does not belong to the filter
  // class but goes to the effective length factor that optical blocks share.
  t.Section("WienSettings")
      .Add(WithRanges(Member({"SelectionPla", 1, "%d", "", "X (TELUN) or Y (ZEFA)"}, w, &BLOCK_Wien::SelectionPlane,
                  &BLOCK_Wien::SetSelectionPlane), {ChoiceRange(2)}))
      .Add(TakingEarlier(WithRanges(Member({"E_F", 2, "%f", "kV/m", "electric field"}, w, &BLOCK_Wien::ElectricField,
                                           &BLOCK_Wien::SetElectricField),
                                    {kWienFieldRange}),
                         BelowTheLeast(kWienFieldRange, kDocumentNumberRange.lo)))
      .Add(Member({"B_F", 2, "%f", "G", "magnetic field"}, w, &BLOCK_Wien::MagneticField, &BLOCK_Wien::SetMagneticField))
      .Add(Member({"DiC", 2, "%.7e", "mm/%", "dispersion coefficient"}, w, &BLOCK_Wien::DispersionCoefficient,
                  &BLOCK_Wien::SetDispersionCoefficient))
      .Add(Member({"EB_LenEff", 2, "%f", "m", "effect. elec/magnet length relations"}, w, &BLOCK_Wien::LengthRatio,
                  &BLOCK_Wien::SetLengthRatio))
      .Add(Member({"KeepB", 1, "%d"}, w, &BLOCK_Wien::KeepMode, &BLOCK_Wien::SetKeepMode))
      .Add(Member({"LengthJustFilter", 2, "%f", "", "coefficient of length"}, w, &BLOCK_Optic::EffectiveLengthFactor,
                  &BLOCK_Optic::SetEffectiveLengthFactor))
      .Add(WithRanges(Member({"Bending", 1, "%d", "", "Direction : 0 - ClockWise, 1 - counterCW"}, w, &BLOCK_Wien::Bending,
                  &BLOCK_Wien::SetBending), {ChoiceRange(2)}));
}

void AddDrift(BlockTable& t, BLOCK_Drift* d) {
  // The calibration file has its key here because a drift's General section is cut at 15 keys and
  // never reaches the one there; both keys lead to the same accessors. Quadrupole and sextupole
  // each have one setter for aperture and field together, so their keys come in pairs that pass
  // the partner's present value.
  t.Section("DriftSettings")
      .Add(WithRanges(Member({"Mode", 27, "%d", "", "E-Quad 3, M Sext-Quad 2, Standard 1, Beamline 0"}, d, &BLOCK_Drift::DriftType,
                  &BLOCK_Drift::SetDriftType), {ChoiceRange(4)}))
      .Add(WithRanges(Member({"ShowLength", 48, "%d", "", "I 3 / B 2 / Brho 1 / Length 0"}, d, &BLOCK_Drift::GetShowLength,
                  &BLOCK_Drift::SetShowLength), {ChoiceRange(4)}))
      .Add(Member({"Length_effective", 2, "%f", "m"}, d, &BLOCK_Drift::EffectiveLength, &BLOCK_Drift::SetEffectiveLength))
      .Add(Member({"Leff_coef", 2, "%f", "1"}, d, &BLOCK_Drift::EffectiveLengthCoefficient,
                  &BLOCK_Drift::SetEffectiveLengthCoefficient))
      .Add(WithRanges(Member({"Leff_mode", 1, "%d", "", "file-3, calc-2, manually-1, keep-0"}, d, &BLOCK_Drift::EffectiveLengthMode,
                  &BLOCK_Drift::SetEffectiveLengthMode), {ChoiceRange(4)}))
      .Add(NumberKey({"MagneticField", 2, "%f", "KG"}, [d] { return d->QuadrupoleField(); },
                     [d](double v) {
                       // The aperture in force is passed along because Radius is a separate key
                       // that follows. With field 5 and radius 3 in the file, this call sets 5
                       // with the old aperture, and the Radius key then sets 3 together with the 5
                       // read back.
                       d->SetQuadrupole(d->QuadrupoleAperture(), v);
                       // The field that was read also becomes the initial field, so right after
                       // reading the two agree.
                       d->SetInitialQuadField(v);
                     }))
      .Add(NumberKey({"Radius", 2, "%f", "cm", "half-aperture"}, [d] { return d->QuadrupoleAperture(); },
                     [d](double v) { d->SetQuadrupole(v, d->QuadrupoleField()); }))
      .Add(WithRanges(Member({"Include 2nd order", 1, "%d", "", "1 - Yes / 0 - No"}, d, &BLOCK_Drift::SecondOrderFlag,
                  &BLOCK_Drift::SetSecondOrderFlag), {ChoiceRange(2)}))
      .Add(Member({"CorrespondBrho", 2, "%f", "Tm"}, d, &BLOCK_Drift::CorrespondingRigidity,
                  &BLOCK_Drift::SetCorrespondingRigidity))
      .Add(Member({"CorrespondErho", 2, "%.7e", "J/c", "for e-quad"}, d, &BLOCK_Drift::CorrespondingElectricRigidity,
                  &BLOCK_Drift::SetCorrespondingElectricRigidity))
      .Add(Member({"Voltage", 2, "%f", "kV", "for e-quad"}, d, &BLOCK_Drift::Voltage, &BLOCK_Drift::SetVoltage))
      .Add(NumberKey({"sextMagnField", 2, "%f", "KG"}, [d] { return d->SextupoleField(); },
                     [d](double v) { d->SetSextupole(d->SextupoleAperture(), v); }))
      .Add(NumberKey({"sextRad", 2, "%f", "cm", "half-aperture"}, [d] { return d->SextupoleAperture(); },
                     [d](double v) { d->SetSextupole(v, d->SextupoleField()); }))
      .Add(FileNameKey({"Calibration file", 23, "%s"}, [d] { return d->GetCalibrationFile(); },
                       [d](const std::string& name) { d->SetCalibrationFile(name.c_str()); }));
}

// The RF keys shared by the RF separator and the buncher.
template <class B>
void AddRfKeys(BlockTable& t, B* b, int* frequencyMode, const char* gapUnits, const QuantityRange& gapRange) {
  // Opens no section: the keys join the one the caller opened last, which lets both blocks mix
  // them with their own. The frequency mode comes as a pointer because the two classes name that
  // field differently. gapUnits and gapRange must describe the same unit, since the text is shown
  // with the one and checked against the other.
  t.Add(Field({"PhaseShift", 2, "%f", "deg", "Phase shift"}, &b->phaseShift))
      .Add(WithRanges(NumberKey({"EUmode", 57, "%d", "", "0-ElectrField, 1-Voltage"}, [b] { return b->IsVoltageMode() ? 1.0 : 0.0; },
                     [b](double v) { b->SetVoltageMode(ClampToInt(v)); }), {ChoiceRange(2)}))
      .Add(WithRanges(Field({"RFmode", 1, "%d", "", "0-beam, 1-manually"}, frequencyMode), {ChoiceRange(2)}))
      .Add(Member({"RFmanual", 55, "%.3f", "MHz"}, b, &B::GetRFFrequency, &B::SetRFFrequency))
      .Add(TakingEarlier(WithRanges(NumberKey({"Gap", 56, "%.3f", gapUnits, "gap between electrodes"},
                                              [b] { return b->Gap(); }, [b](double v) { b->SetGap(v); }),
                                    {gapRange}),
                         ElectrodeGapBelowTheLeast(B::kGapFloor, gapUnits)))
      .Add(NumberKey({"ElecField", 58, "%.3f", "KV/m"}, [b] { return b->Field(); },
                     [b](double v) { b->SetElectricField(v); }))
      .Add(NumberKey({"Voltage", 59, "%.3f", "KV"}, [b] { return b->Voltage(); }, [b](double v) { b->SetVoltage(v); }));
}

void AddKicker(BlockTable& t, BLOCK_Kicker* k) {
  // The three lengths describe the block along the beam: the space before the electrodes, the
  // electrodes and the space after them. Each has the same range on its own, and their sum is not
  // checked here.
  t.Section("KickerSettings")
      .Add(WithRanges(Member({"La", 2, "%f", "m", "distance before electrodes"}, k, &BLOCK_Kicker::DistanceBefore,
                  &BLOCK_Kicker::SetDistanceBefore), {kBlockPartLengthRange}))
      .Add(WithRanges(Member({"Lelectrode", 2, "%f", "m", "electrodes length"}, k, &BLOCK_Kicker::ElectrodeLength,
                  &BLOCK_Kicker::SetElectrodeLength), {kBlockPartLengthRange}))
      .Add(WithRanges(Member({"Lb", 2, "%f", "m", "distance after electrodes"}, k, &BLOCK_Kicker::DistanceAfter,
                  &BLOCK_Kicker::SetDistanceAfter), {kBlockPartLengthRange}));
  // The separator's gap is written in mm, so the common electrode range is converted to that unit;
  // the buncher passes its own range in m.
  AddRfKeys(t, k, &k->rfMode, "mm", InUnit(kElectrodeGapRange, "mm"));
  // Continues KickerSettings after the shared RF keys, as no new section was opened in between.
  t.Add(WithRanges(Field({"XYdirection", 1, "%d", "", "0 - x, 1 -y"}, &k->plane), {ChoiceRange(2)}))
      .Add(WithRanges(Field({"TuningMode", 1, "%d", "", "0 - find Position, 1 - find Phase shift"}, &k->tuningMode), {ChoiceRange(2)}))
      .Add(WithRanges(Field({"TuneOnPosition", 1, "%d", "", "0-5"}, &k->tuningTarget), {ChoiceRange(6)}))
      .Add(WithRanges(Field({"AutoSetSlits", 1, "%d", "", "1-automatically/0-not"}, &k->autoSlits), {ChoiceRange(2)}))
      .Add(CalculateForKey(k));
}

void AddBuncher(BlockTable& t, BLOCK_Buncher* b) {
  // Unlike the separator, the buncher stores just the distances before and after the electrodes
  // and has no key for the electrode length.
  t.Section("BuncherSettings")
      .Add(WithRanges(Member({"La", 2, "%f", "m", "distance before electrodes"}, b, &BLOCK_Buncher::DistanceBefore,
                  &BLOCK_Buncher::SetDistanceBefore), {kBlockPartLengthRange}))
      .Add(WithRanges(Member({"Lb", 2, "%f", "m", "distance after electrodes"}, b, &BLOCK_Buncher::DistanceAfter,
                  &BLOCK_Buncher::SetDistanceAfter), {kBlockPartLengthRange}));
  // The buncher's frequency mode field has another name but the same key, RFmode, in the document.
  AddRfKeys(t, b, &b->frequencyMode, "m", kBuncherGapRange);
  t.Add(WithRanges(Field({"ttf_mode", 1, "%d", "", "0-calc, 1-manually"}, &b->ttfMode), {ChoiceRange(2)}))
      .Add(Member({"ttf_manual", 73, "%.4f"}, b, &BLOCK_Buncher::GetTtfManual, &BLOCK_Buncher::SetTtfManual))
      .Add(WithRanges(Field({"tuning_mode", 1, "%d", "", "d3 , d3m, d5, d5m"}, &b->tuningMode), {ChoiceRange(4)}));
}

void AddSolenoid(BlockTable& t, BLOCK_Sol* s) {
  // The keys write directly into the solenoid's fields, except for the block label at the end.
  // Direction uses the sign range, which admits 0 besides +1 and -1, while the other switches take
  // 0 or 1. CoilLength and MAconstant share the treatment of numbers below their least.
  t.Section("SolenoidSettings")
      .Add(WithRanges(Field({"UseSoftCorrections", 1, "%d", "", "1 - Yes / 0 - No"}, &s->useSoftCorrections), {ChoiceRange(2)}))
      .Add(WithRanges(Field({"Direction", 1, "%d", "", "+1 positive, -1 negative"}, &s->direction), {kSignRange}))
      .Add(WithRanges(Field({"Sstate", 1, "%d", "", "0-B_field_max, 1-Current"}, &s->fieldMode), {ChoiceRange(2)}))
      .Add(WithRanges(Field({"Drift_mode", 1, "%d", "", "0-non_drift, modern, 1-with drift, classic"}, &s->driftMode), {ChoiceRange(2)}))
      .Add(Field({"Current", 2, "%f", "A"}, &s->current))
      .Add(Field({"BfieldMax", 2, "%f", "T"}, &s->peakField))
      // The coil raises its length and current constant to the least it keeps (a "%f" writer wrote 1e-10 as 0).
      .Add(TakingEarlier(WithRanges(Field({"CoilLength", 2, "%f", "m"}, &s->coilLength), {kCoilLengthRange}),
                         BelowTheLeast(kCoilLengthRange, kDocumentNumberRange.lo)))
      .Add(Field({"EffRadius", 2, "%f", "m"}, &s->effectiveRadius))
      .Add(Field({"LengthDraw", 2, "%f", "m"}, &s->drawingLength))
      .Add(Field({"Bore", 2, "%f", "m"}, &s->bore))
      .Add(WithRanges(Field({"FirstHalf", 2, "%f", "m"}, &s->firstHalf), {kBlockPartLengthRange}))
      .Add(WithRanges(Field({"SecondHalf", 2, "%f", "m"}, &s->secondHalf), {kBlockPartLengthRange}))
      .Add(TakingEarlier(WithRanges(Field({"MAconstant", 2, "%f", "T/A"}, &s->currentConstant), {kCurrentConstantRange}),
                         BelowTheLeast(kCurrentConstantRange, kDocumentNumberRange.lo)))
      .Add(Field({"TuningParameter", 1, "%d"}, &s->tuningParameter))
      .Add(Field({"UseGlobalMatrix", 1, "%d"}, &s->useGlobalMatrix))
      .Add(CalculateForKey(s));
}

// The table is read quietly where the name says (a relative name in the "calibrations"
// folder); without it the name stays.
void LoadEfficiencyFile(EfficiencyFile& file, const std::string& name) {
  // The name is stored before loading and exactly as given, not as the resolved path. A table that
  // cannot be loaded thus does not lose its name, and a relative name is written back as relative.
  file.SetFileName(name);
  file.Load(EfficiencyFilePath(name));
}

void AddDelay(BlockTable& t, BLOCK_Delay* d) {
  static const char* const kTables[] = {"Time", "Eff", "Rate"};
  // Three sections of the same layout, one per table, each with its own switch and the same set of
  // regions; table 1, for example, becomes EffStruct_Eff behind the block's prefix.
  for (int table = 0; table < 3; ++table) {
    t.Section(Format("EffStruct_%s", kTables[table]).c_str())
        .Add(WithRanges(NumberKey({"Available", 24, "%d", "", kUse}, [d, table] { return d->IsAvailable(table) ? 1.0 : 0.0; },
                       [d, table](double v) { d->SetAvailable(table, v != 0); }), {ChoiceRange(2)}));
    for (int r = 0; r < kEfficiencyRegionCount; ++r) {
      // Declared inside the loop, so the lambdas of each region capture their own pointer. Region
      // numbers in the key names start from 0, and setting a file name loads the table at once
      // through LoadEfficiencyFile.
      EfficiencyRegion* region = &d->Region(table, r);
      t.Add(Field({Format("Reg%d_A", r), 1, "%d", "", "A-Mass "}, &region->massNumber))
          .Add(Field({Format("Reg%d_v", r), 2, "%g", "sec or %", "Drift time or efficiency"}, &region->value))
          .Add(FileNameKey({Format("Reg%d_f", r), 61, "%s"}, [region] { return region->file.Name(); },
                           [region](const std::string& name) { LoadEfficiencyFile(region->file, name); },
                           [region] { region->file.Clear(); }));
    }
  }
}

void AddFit(BlockTable& t, BLOCK_Fit* f) {
  // The choice count is one more than the highest code, so kFirstSecondOrderConstraint itself is
  // still allowed, which is the 41 of the remark. Which second-order element is meant is kept
  // apart, in SecOrder.
  t.Section("FitSettings")
      .Add(WithRanges(Field({"Constraint", 1, "%d", "", "0-41"}, &f->constraint), {ChoiceRange(kFirstSecondOrderConstraint + 1)}))
      .Add(WithRanges(Field({"Operand", 1, "%d", "", "0-2"}, &f->operand), {ChoiceRange(3)}))
      .Add(Field({"Value", 2, "%f"}, &f->value))
      .Add(Field({"Precision", 2, "%f"}, &f->precision))
      .Add(WithRanges(Field({"Active", 1, "%d", "", kUse}, &f->active), {ChoiceRange(2)}))
      .Add(Field({"SecOrder", 1, "%d", "", "T***"}, &f->secondOrderCode));
}

}  // namespace

std::string BlockSectionPrefix(const BLOCK* block, const BLOCK* first) {
  // The ordinal is counted from first, not necessarily from the start of the beam line. When
  // another document's blocks are appended, first is the first new block, so the prefix matches
  // the codes that document used and not the block's place in the joined line.
  return Format("%c%d_", block->Letter(), block->OrdinalUpTo(first));
}

KeyTable BuildBlockKeyTable(BLOCK* block, const BLOCK* first, bool writing) {
  KeyTable table;
  // The builder refers to the table above and adds to it in place; the finished table is returned
  // at the end.
  BlockTable t(table, BlockSectionPrefix(block, first));
  const int kind = block->GetKind();

  // The counter is shared by the ThirdOrder key and the high-order line key. Their lambdas own it
  // jointly, so it lives on with the table after this function returns.
  auto announcedLines = std::make_shared<int>(0);
  t.Section("General");
  std::vector<ConfigKey> general = GeneralKeys(block, announcedLines);
  // The smaller number is taken because a block that is not optical has 3 keys while the count may
  // say 11; resizing upwards would append empty keys.
  general.resize(std::min(general.size(), GeneralKeyCount(block, writing)));
  t.Last().keys = std::move(general);

  // The gas-filled separator is named separately since it holds a material without being handled
  // as matter elsewhere in this function.
  if (block->IsMatter() || kind == kGasFSBlock) AddCompound(t, block, writing);
  if (HasSlits(kind)) AddSlits(t, block);
  // Null for blocks that are not optical, so the pointer is tested before each use. The casts
  // further down are static and rely on the kind alone: a kind added to one of those lines must
  // belong to the class named there.
  auto* optic = dynamic_cast<BLOCK_Optic*>(block);
  if (optic && HoldsMatrices(kind)) AddOptics(t, optic, writing, announcedLines);
  // A rotation block has matrices but no angular acceptance, so it is left out here.
  if (optic && HoldsMatrices(kind) && kind != kRotateBlock) AddAngularAcceptance(t, optic);
  if (kind == kMaterialBlock || kind == kFaradayCupBlock) AddCalibrations(t, static_cast<BLOCK_M*>(block));
  if (kind == kDipoleBlock || kind == kCompDipBlock) AddDipole(t, static_cast<BLOCK_D*>(block));
  if (kind == kCompDipBlock) AddCompensatingDipole(t, static_cast<BLOCK_D6*>(block));
  if (kind == kGasFSBlock) AddGasFilledSeparator(t, static_cast<BLOCK_GFS*>(block));
  if (kind == kElecDipBlock) AddElectrostaticDipole(t, static_cast<BLOCK_ED*>(block));
  if (kind == kShiftBlock) AddShift(t, static_cast<BLOCK_Shift*>(block));
  if (kind == kMaterialBlock || kind == kWedgeBlock) AddProductionTarget(t, static_cast<BLOCK_Compound_CS*>(block));
  if (kind == kWedgeBlock) AddWedge(t, static_cast<BLOCK_Wedge*>(block), writing);
  if (kind == kWienBlock) AddWien(t, static_cast<BLOCK_Wien*>(block));
  if (kind == kDriftBlock) AddDrift(t, static_cast<BLOCK_Drift*>(block));
  // The single key of a rotation block is added in place. No range is attached, although the
  // remark lists the four usual angles.
  if (kind == kRotateBlock) {
    auto* r = static_cast<BLOCK_Rotate*>(block);
    t.Section("RotateSettings")
        .Add(Member({"Angle", 39, "%.1f", "", "Beam rotation angle (0,90,-90,180)"}, r, &BLOCK_Rotate::GetAngle,
                    &BLOCK_Rotate::SetAngle));
  }
  if (kind == kRFseparBlock) AddKicker(t, static_cast<BLOCK_Kicker*>(block));
  if (kind == kRFbuncherBlock) AddBuncher(t, static_cast<BLOCK_Buncher*>(block));
  if (kind == kSolenoidBlock) AddSolenoid(t, static_cast<BLOCK_Sol*>(block));
  if (kind == kDelayBlock) AddDelay(t, static_cast<BLOCK_Delay*>(block));
  if (kind == kFitBlock) AddFit(t, static_cast<BLOCK_Fit*>(block));
  return table;
}

// Matrices are held by the kinds with slits and by two without a slits section, the rotation block
// and the gas-filled separator.
bool HoldsMatrices(int kind) { return HasSlits(kind) || kind == kRotateBlock || kind == kGasFSBlock; }

}  // namespace zefa
