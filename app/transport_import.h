#pragma once
// Reading of an input deck of the TRANSPORT beam-optics code into the
// spectrometer line: the beam card, drifts, bends with their pole faces and
// special parameters, quadrupoles, sextupoles, fitting constraints and beam
// rotations. Cards are free format: numbers separated by blanks, ended by
// ';', with an optional label between quotes or slashes.

#include <array>
#include <cstddef>
#include <string>

namespace zefa {

class DocumentCommands;
class DocumentHost;

inline constexpr int kCmImportTransport = 30481;

// Values of one card: slot 0 the type code, slots 1..8 the parameters
// P1..P8; -777 where absent or a word.
using TransportCardValues = std::array<double, 10>;
inline constexpr std::size_t kTransportCardNumbers = 9;
inline constexpr std::size_t kTransportLabelLength = 19;
// Longest line of a deck that is read.
inline constexpr std::size_t kTransportLineLength = 999;

// The first character of text that is not a blank.
const char* SkipSpaces(const char* text);
// The text between the first two delimiters within the first cardLength
// characters, cut to kTransportLabelLength; false (label untouched) when the
// card does not hold both.
bool ExtractQuotedLabel(const char* text, char delimiter, std::size_t cardLength, std::string& label);
// Parses the card at text into values and label (the label is replaced only
// when the card holds one). Returns the position after the card's ';' when
// another ';' follows on the line, else null. A text that does not start a
// card (a digit, or "-" with a value of 10) or has no ';' leaves values alone.
const char* ParseTransportCard(const char* text, TransportCardValues& values, std::string& label);

// kRefused: a card that cannot be imported; the result's error names it.
enum class TransportImportStatus { kImported, kCannotOpen, kEmpty, kNotTransport, kRefused };

// The message of a refused deck ("" when imported or refused by a card).
const char* TransportImportMessage(TransportImportStatus status);

struct TransportImportResult {
  TransportImportStatus status = TransportImportStatus::kImported;
  std::string title;  // the deck's first line without its line end and control characters
  std::string error;  // the card that refused the deck
};

// Reads the deck and, when it is one, replaces every block after the stripper
// with its elements and resets the beam to a proton; the title becomes the
// document comment. A refused deck leaves the model untouched: a bend before
// any beam card (no reference rigidity) and an element whose numbers overflow
// refuse it.
TransportImportResult ImportTransportDeck(const std::string& deck);
TransportImportResult ImportTransportFile(const std::string& path);

// The command: a deck chosen (gTransportInputFile keeps its name), imported,
// the views refreshed and the new document offered for saving; a refused deck
// is named in the message's caption.
void CmImportTransport(DocumentHost& host, DocumentCommands& documents);

}  // namespace zefa
