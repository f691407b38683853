#pragma once
// Document keys of the model's compound values: materials and layers, the
// beam and nuclei, switches, slits, matrix rows, block labels, calibrations,
// detector resolutions and field-fitting records. Each builds a ConfigKey
// whose type code says how the value is printed and read.

#include <memory>

#include "documents/document_key.h"

namespace zefa {

class AF_FissileNucleus;

class BLOCK;
class BLOCK_Optic;
class Celement;
class Compound;
class Cproj;
class Ctarget;
class Creglage;
class MATRIX;
class SlitRange;
struct Calibration;
struct FitRecord;
struct SwitchLabel;

// The version code of the document being read: slit edges of files older than
// 706013 are stored with the lower side's sign turned.
inline constexpr int kCurrentDocumentVersion = 1102122;
inline int gReadVersionCode = kCurrentDocumentVersion;
inline constexpr int kMirroredSlitsBefore = 706013;

// Type 10: component `index` of the material, "index,Z,atoms,mass"; no line
// for a component not in use. Reading takes the index from the value, and Z,
// with a note, for a mass the component does not keep.
ConfigKey MaterialComponentKey(const KeySpec& spec, int index, Compound* material);
// What the thickness and defect lines of one material read, so that a defect
// in microns is checked against the layer the thickness line makes, on
// whichever of the two lines comes last. The thickness line starts from a copy
// of `base` when given (a table kept for many parses, a block kind's, whose
// material is gone), else from the material.
struct LayerReading;
std::shared_ptr<LayerReading> NewLayerReading(const Ctarget* base = nullptr);
// Forgets what the reading read, as a kept table's reading of the next part starts.
void ForgetLayerReading(LayerReading& reading);
// Type 11: unit, thickness, density, angle, gas and gas-mixture flags; the
// old layout has no gas-mixture flag.
ConfigKey ThicknessKey(const KeySpec& spec, Compound* material, bool oldLayout = false,
                       std::shared_ptr<LayerReading> reading = nullptr);
// Type 12: energy-loss resolution unit (0 %, 1 MeV) and value.
ConfigKey EnergyResolutionKey(const KeySpec& spec, Compound* material);
// Type 13: thickness defect, 1 when in microns, and the value. With a reading
// shared with the thickness key, a defect in microns the layer would not keep
// (negative, or thicker than the layer) takes 0.1 %, as earlier versions
// took it, with a note. A reading holds what one
// part read: a table kept for many parses (a block kind's) forgets it as each
// part starts (ConfigSection::entered).
ConfigKey DefectKey(const KeySpec& spec, Compound* material, std::shared_ptr<LayerReading> reading = nullptr);
// Type 32: time, x and y resolutions.
ConfigKey ResolutionKey(const KeySpec& spec, Compound* material);
// Type 47: the component used by fusion.
ConfigKey FusionComponentKey(const KeySpec& spec, Compound* material);
// Type 79: molar mass of a gas mixture; no line unless positive.
ConfigKey MixtureMolarMassKey(const KeySpec& spec, Compound* material);

// Type 3: a nucleus; mode 2 when it is the beam ion itself, else the
// charge-state mode.
ConfigKey NucleusKey(const KeySpec& spec, Celement* nucleus);
// Type 49: cross section (mb), excitation and second energy (MeV) of a
// fissile nucleus, blank-separated; no line unless the second energy is positive.
ConfigKey FissileNucleusValuesKey(const KeySpec& spec, AF_FissileNucleus* nucleus);
// Type 33: the setting nucleus in text mode 0.
ConfigKey SettingNucleusKey(const KeySpec& spec, Creglage* setting);
// Type 54: "1" when the setting nucleus is the beam itself; no line otherwise.
ConfigKey SettingOnBeamKey(const KeySpec& spec, Creglage* setting);
// Type 4: the beam intensity in its unit, the unit name in the units column.
ConfigKey IntensityKey(const KeySpec& spec, Cproj* beam);
// Type 6: the label of the switch's state; the comment shows both labels.
ConfigKey SwitchKey(const KeySpec& spec, const SwitchLabel* label);

// Type 18: joint flag and the lower and upper edges and bounds, mm.
ConfigKey SlitEdgesKey(const KeySpec& spec, SlitRange* slits);
// Type 19: the slits cut, are shown, their bounds act as an aperture.
ConfigKey SlitSwitchesKey(const KeySpec& spec, SlitRange* slits);
// Type 20: six numbers of one matrix row.
ConfigKey MatrixRowKey(const KeySpec& spec, MATRIX* matrix, int row);
// Type 21: the block's label and 1 when the user gave it.
ConfigKey LabelKey(const KeySpec& spec, BLOCK* block);
// Type 14: input mode, slope, offset and dimension of a calibration.
ConfigKey CalibrationKey(const KeySpec& spec, Calibration* calibration);
// Type 78: use, gate, lower and upper bound; no line when not in use.
ConfigKey FieldFitKey(const KeySpec& spec, FitRecord* fit);
// Type 64: one high-order line of the optical block, retired once read.
ConfigKey HighOrderLineKey(int index, BLOCK_Optic* block);

}  // namespace zefa
