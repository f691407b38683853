#pragma once
// Values a block derives from several of its keys (the field of an RF gap from
// its voltage and width, the dispersion of a Wien filter from its fields, the
// electric rigidity of an electrostatic dipole from its field and radius, the
// gas thickness of a gas-filled separator, the arc of a bend (its length when
// set as an element) from its radius and angle, the bend of a compensating
// dipole from its platform): no range of one key bounds them,
// so they are checked where they are derived, against the range of the key
// that holds them (the arc of a bend set as a section, which no key holds,
// against a block's length), before a document holding them is opened or a dialog
// setting them is closed.

#include <optional>
#include <string>
#include <vector>

#include "documents/document_key.h"
#include "documents/document_text.h"

namespace zefa {

class BLOCK;

struct DerivedValueFault {
  std::string section;  // the section of the keys it follows from ("K1_KickerSettings")
  std::string key;      // the first of them ("Voltage")
  // "the values of "Voltage" and "Gap" in [K1_KickerSettings] give the value of "ElecField" in
  // [K1_KickerSettings] (from -1e+20 to 1e+20)"
  std::string text;
  std::vector<std::string> keys;  // all of them; none when the block's settings as a whole give it
  std::string what;               // "the value of "ElecField" in [K1_KickerSettings] (from -1e+20 to 1e+20)"
  // The value past its key's range, when a key holds it (the arc of a bend has none).
  std::optional<WrittenNumberFault> value;
};

// The text of a fault: what the keys of the section give; with no keys, what the block's settings give.
std::string DerivedValueText(const std::vector<std::string>& keys, const std::string& section, const std::string& what);
// "line 12: " and the fault's text, " out of its range.": the line of its key in the text.
std::string DerivedValueLineFault(const DocumentText& text, const DerivedValueFault& fault);

// The first value of the block that the key holding it would refuse, named with the keys it
// follows from; its sections named with `prefix` ("K1_"). Nullopt when every value lies in range.
std::optional<DerivedValueFault> FindDerivedValueFault(BLOCK& block, const std::string& prefix);

// Notes each value of the block read from the text that reading replaced by the one its keys
// derive (a gas-filled separator's thickness from its gas), naming the keys it follows from.
void NoteDerivedValues(BLOCK& block, const DocumentText& text, std::vector<std::string>& notes);

// The kinds of block whose reading derives values from several keys.
bool DerivesValues(int kind);
// Brings the block's derived values up to date as opening a document, its dialog or the
// line's drawing does.
void DeriveValues(BLOCK& block);

}  // namespace zefa
