// The import of TRANSPORT decks into the default experiment's line: cards and
// labels, pole faces, special parameters, constraints, the beam card's
// rigidity, and decks that are refused without touching the model.

#include "app/transport_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/file_commands_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "documents/line_document_ranges.h"
#include "engine/tests/default_experiment.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/mutated_inputs.h"
#include "testing/registry_entries.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::FileCommandsTest;

// Fixture for the deck imports. An import rewrites the blocks behind the stripper, the projectile
// and gDocumentComment, all of them globals, so every test gets a freshly built default
// experiment, and the destructor puts the comment back.
class TransportImportTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so savedComment_ copies the text as it stands once
  // experiment_ is built. The destructor body runs before the members go, so the text is restored
  // while experiment_ still exists.
  TransportImportTest() : experiment_(1), savedComment_(gDocumentComment) {}
  ~TransportImportTest() override { gDocumentComment = savedComment_; }

  static TransportImportResult Import(const std::string& deck) { return ImportTransportDeck(deck); }
  // The labels of the blocks after the stripper.
  static std::vector<std::string> Labels() {
    // Walks the linked line from the block after gStripperBlock to its end. The stripper itself
    // and what stands before it are left out, so a comparison of two such lists covers just the
    // part an import replaces.
    std::vector<std::string> labels;
    for (BLOCK* b = gStripperBlock->Next(); b != nullptr; b = b->Next()) labels.push_back(b->GetLabel());
    return labels;
  }
  template <class T>
  static T* Find(const std::string& label) {
    // Stops at the first block with the label, whatever its class. Null therefore means either
    // that no block has the label or that the first one with it is not a T; a second block with
    // the same label is not reached.
    for (BLOCK* b = gStripperBlock->Next(); b != nullptr; b = b->Next())
      if (b->GetLabel() == label) return dynamic_cast<T*>(b);
    return nullptr;
  }

  DefaultExperiment experiment_;
  std::string savedComment_;
};

// A deck with a beam card, a bend with pole faces, a quadrupole, constraints,
// a rotation and a sextupole.
constexpr const char* kDeckWithBend =
    "Title\n0\n1. 0.1 1. 0.2 2. 0.3 0.5 1.0 ;\n2. 5. ; 4. 1. 10. 'B1' ; 2. 5. ;\n16. 5. 3.0 ; 5. 0.5 5.0 3.0 'Q1' ;\n"
    "-10. 1. 2. 0.5 0.01 'F' ; 10.1 -2. 26. 1 1 ; 20. 90. ; 18. 0.2 1. 2. ;\nSENTINEL\n";

// The start line "0" is the very first line here, so there is no title before it. The drift behind
// SENTINEL must not reach the line, which the exact label list below proves.
TEST_F(TransportImportTest, TitleStartLineImportsFromTheSecondLineAndLabelsNameTheBlocks) {
  const TransportImportResult result = Import("0\n3. 1.0 'D1' ; 5. 0.5 5.0 3.0 'Q1' ;\nSENTINEL\n3. 2. ;\n");
  ASSERT_EQ(result.status, TransportImportStatus::kImported);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"D1", "Q1"}));
  auto* drift = Find<BLOCK_Drift>("D1");
  ASSERT_NE(drift, nullptr);
  EXPECT_DOUBLE_EQ(drift->GetLength(true), 1.0);
  // A quadrupole card becomes a BLOCK_Drift of the multipole type, not a class of its own. From
  // "5. 0.5 5.0 3.0" come the length 0.5, the field 5.0 and the aperture 3.0, and the aperture is
  // set for the sextupole as well.
  auto* quad = Find<BLOCK_Drift>("Q1");
  ASSERT_NE(quad, nullptr);
  EXPECT_DOUBLE_EQ(quad->GetLength(true), 0.5);
  EXPECT_DOUBLE_EQ(quad->EffectiveLength(), 0.5);
  EXPECT_DOUBLE_EQ(quad->QuadrupoleField(), 5.0);
  EXPECT_DOUBLE_EQ(quad->QuadrupoleAperture(), 3.0);
  EXPECT_DOUBLE_EQ(quad->SextupoleAperture(), 3.0);
  EXPECT_EQ(quad->DriftType(), kMagneticMultipole);
  EXPECT_EQ(quad->GetShowLength(), 2);
  EXPECT_EQ(quad->CalculateAuto(), kKeepMatrix);
  // With no title above it, the start line itself becomes the document's comment.
  EXPECT_EQ(gDocumentComment, "0");
}

// The start line is accepted with a leading blank and with words after its 0. Both cards stand on
// the third line and still get _003 and _004, so the number runs on from card to card and does not
// simply name the line.
TEST_F(TransportImportTest, TheStartLineMayFollowTheTitleAndUnlabelledCardsGetTheirNumber) {
  ASSERT_EQ(Import("Title of the deck\r\n 0 start\n3. 1. ; 18. 0.4 2.0 ;\n").status, TransportImportStatus::kImported);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"_003", "_004"}));
  auto* sextupole = Find<BLOCK_Drift>("_004");
  ASSERT_NE(sextupole, nullptr);
  EXPECT_DOUBLE_EQ(sextupole->SextupoleField(), 2.0);
  EXPECT_DOUBLE_EQ(sextupole->QuadrupoleField(), 0.0);
  EXPECT_EQ(gDocumentComment, "Title of the deck");
}

// The beam card comes first because a bend needs its momentum for a rigidity. In the deck, "2. 5."
// stands on both sides of B1, "2. 6." follows B2 behind a 16 card, and "2. 7." is parted from B0
// by another 16 card.
TEST_F(TransportImportTest, PoleFacesAndSpecialParametersGoToTheNeighbouringBends) {
  ASSERT_EQ(Import("0\n"
                   "1. 0. 0. 0. 0. 0. 0. 1.0 ; 3. 1. ;\n"
                   "2. 5. ; 4. 1. 10. 'B1' ; 2. 5. ;\n"
                   "4. 1. 10. 'B2' ; 16. 5. 3.0 ; 2. 6. ;\n"
                   "3. 1. 'D' ; 2. 7. ; 16. 7. 0. ; 4. 1. 0. 'B0' ;\n")
                .status,
            TransportImportStatus::kImported);
  auto* b1 = Find<BLOCK_D>("B1");
  auto* b2 = Find<BLOCK_D>("B2");
  auto* b0 = Find<BLOCK_D>("B0");
  ASSERT_TRUE(b1 && b2 && b0);
  // The pole face between B1 and B2 touches both bends but is used once, as the exit of B1. That
  // is why B2 has an exit edge and no entrance edge below.
  EXPECT_EQ(b1->UseEntranceEdge(), 1);
  EXPECT_DOUBLE_EQ(b1->EntranceEdge().rotation, 5);
  EXPECT_EQ(b1->UseExitEdge(), 1);
  EXPECT_DOUBLE_EQ(b1->ExitEdge().rotation, 5);
  // A card between does not stop the exit edge; the gap applies to later bends.
  EXPECT_EQ(b2->UseEntranceEdge(), 0);
  EXPECT_EQ(b2->UseExitEdge(), 1);
  EXPECT_DOUBLE_EQ(b2->ExitEdge().rotation, 6);
  EXPECT_DOUBLE_EQ(b1->HalfGap(), 0);
  EXPECT_DOUBLE_EQ(b2->HalfGap(), 0);
  EXPECT_DOUBLE_EQ(b0->HalfGap(), 3.0);
  // An entrance edge one card further away gives nothing; B = 0 is taken as 1e-10.
  EXPECT_EQ(b0->UseEntranceEdge(), 0);
  EXPECT_DOUBLE_EQ(b0->EntranceEdge().rotation, 0);
  EXPECT_EQ(b0->UseExitEdge(), 0);
  // MainField holds the rigidity in Tm and the card's field is in kG, hence the factor 10: radius
  // = 10 * rigidity / field. With 1e-10 kG and 3.3356 Tm this is about 3.3e11 m, so the tolerance
  // has to be relative to the radius.
  EXPECT_NEAR(b0->Radius(), 10 * b0->MainField() / 1e-10, 1e-6 * b0->Radius());
  EXPECT_LT(std::abs(b0->Angle()), 1e-6);
}

// The sign of the type number switches the constraint on or off, and its decimal selects the
// operand: -10 gives an inactive one with operand 0, 10.2 an active one with operand 2. The two
// numbers after it choose the constraint code, for example 1 and 2 give 36.
TEST_F(TransportImportTest, ConstraintCardsGiveTheirCodes) {
  struct Case {
    const char* card;
    int active;
    int operand;
    int constraint;
  };
  const Case cases[] = {
      {"-10. 1. 2. 0.5 0.01 'F' ;", 0, 0, 36},
      {"10. 1. 2. 0.5 0.01 'F' ;", 1, 0, 36},
      {"10.1 -2. 3. 0.5 0.01 'F' ;", 1, 1, 8},
      {"10.2 1. 26. 0.5 0.01 'F' ;", 1, 2, kFirstSecondOrderConstraint},
  };
  // An import replaces the former line, so the block found as "F" belongs to the current case and
  // not to the one before.
  for (const Case& c : cases) {
    ASSERT_EQ(Import(std::string("0\n") + c.card + "\n").status, TransportImportStatus::kImported) << c.card;
    auto* fit = Find<BLOCK_Fit>("F");
    ASSERT_NE(fit, nullptr) << c.card;
    EXPECT_EQ(fit->active, c.active) << c.card;
    EXPECT_EQ(fit->operand, c.operand) << c.card;
    EXPECT_EQ(fit->constraint, c.constraint) << c.card;
    EXPECT_DOUBLE_EQ(fit->value, 0.5) << c.card;
    EXPECT_DOUBLE_EQ(fit->precision, 0.01) << c.card;
  }
  // The deck of the last case is still in the model. Its pair 1 and 26 lies in the second order
  // range, where the pair is kept as the single number 126.
  EXPECT_EQ(Find<BLOCK_Fit>("F")->secondOrderCode, 126);
}

// With 1 GeV/c and charge 1 the rigidity is 1 / 0.299792458 = 3.3356 Tm. A field of 10 kG, which
// is 1 T, then bends with a radius of 3.3356 m, and 1 m of path turns the beam by 1 / 3.3356 =
// 0.2998 rad, or 17.18 degrees.
TEST_F(TransportImportTest, TheBeamCardSetsAProtonAndTheRigidityOfTheBends) {
  // Starts from another projectile, so that Z = 1 and N = 0 below can only come from the import.
  gProjectile->Set(20, 28, -1);
  ASSERT_EQ(Import("0\n1. 0.1 1. 0.2 2. 0.3 0.5 1.0 ;\n4. 1. 10. 'B' ; 20. 90. 'R' ;\n").status,
            TransportImportStatus::kImported);
  EXPECT_EQ(gProjectile->GetZ(), 1);
  EXPECT_EQ(gProjectile->GetN(), 0);
  EXPECT_DOUBLE_EQ(gTargetBlock->Material().GetThicknessInCurrentUnit(), 0);
  // The deck has no card called "tuning": the import puts this dipole block ahead of the deck's
  // own elements to carry the beam card's rigidity.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"tuning", "B", "R"}));
  const double brho = 1.0 / 0.299792458;  // 1 GeV/c, charge 1
  auto* tuning = Find<BLOCK_D>("tuning");
  auto* bend = Find<BLOCK_D>("B");
  ASSERT_TRUE(tuning && bend);
  EXPECT_NEAR(tuning->MainField(), brho, 1e-6);
  EXPECT_NEAR(bend->MainField(), 3.3356, 1e-4);
  EXPECT_NEAR(bend->Radius(), 3.3356, 1e-4);
  EXPECT_NEAR(bend->Angle(), 17.18, 0.005);
  EXPECT_NEAR(bend->GetLength(true), 1.0, 1e-9);
  EXPECT_DOUBLE_EQ(Find<BLOCK_Rotate>("R")->GetAngle(), 90);
}

// Takes the route through a file, which can fail before there is a deck to parse. The prose file
// does contain lines that look like cards, but its second line opens with 1 and not with the 0 of
// a start line.
TEST_F(TransportImportTest, RefusedDecksLeaveTheModelUntouched) {
  testing::TempFolder folder;
  const std::string empty = (std::filesystem::path(folder.Path()) / "empty").string();
  const std::string prose = (std::filesystem::path(folder.Path()) / "prose").string();
  testing::WriteBytes(empty, "");
  testing::WriteBytes(prose, "A title\n 1. 2. ;\n3. 1. ;\n");
  const std::vector<std::string> before = Labels();
  // An accepted deck overwrites this comment with its title, so finding "kept" afterwards shows
  // that the refusal came without that write.
  gDocumentComment = "kept";
  const struct {
    std::string path;
    TransportImportStatus status;
    const char* message;
  } cases[] = {
      {(std::filesystem::path(folder.Path()) / "missing").string(), TransportImportStatus::kCannotOpen,
       "Couldn't open!"},
      {empty, TransportImportStatus::kEmpty, "empty file"},
      {prose, TransportImportStatus::kNotTransport, "It's not Transport file!"},
  };
  for (const auto& c : cases) {
    const TransportImportResult result = ImportTransportFile(c.path);
    EXPECT_EQ(result.status, c.status) << c.path;
    EXPECT_STREQ(TransportImportMessage(result.status), c.message);
    EXPECT_EQ(Labels(), before) << c.path;
    EXPECT_EQ(gDocumentComment, "kept");
  }
}

TEST_F(TransportImportTest, MutatedDecksAreImportedOrRefusedWhole) {
  for (const std::string& deck : testing::MutatedInputs(kDeckWithBend, 80)) {
    gDocumentComment = "kept";
    // Taken anew for each deck, because a mutated deck that is still accepted changes the line
    // which the next refusal has to preserve.
    const std::vector<std::string> before = Labels();
    const TransportImportResult result = Import(deck);
    if (result.status != TransportImportStatus::kImported) {
      EXPECT_EQ(Labels(), before);
      EXPECT_EQ(gDocumentComment, "kept");
    }
    // Labels and Find start from this pointer and do not test it, so the loop has to stop here if
    // an import lost the stripper.
    ASSERT_NE(gStripperBlock, nullptr);
  }
}

TEST_F(TransportImportTest, LineEndsSplitLinesAndTheTitleKeepsNoControlCharacters) {
  const struct {
    // A std::string and not a const char*, because the last deck holds a null character. Its
    // length of 33 is given explicitly, as the literal would otherwise end after "D". In the deck
    // before it the literal is split after \x01, since the c that follows would be read as another
    // hexadecimal digit.
    std::string deck;
    const char* title;
  } cases[] = {
      {"Deck\n0\n3. 1. 'D' ;\n3. 2. 'E' ;\n", "Deck"},
      {"Deck\r0\r3. 1. 'D' ;\r3. 2. 'E' ;\r", "Deck"},
      {"Deck\r\n0\r\n3. 1. 'D' ;\r\n3. 2. 'E' ;", "Deck"},
      {"De\x01" "ck\t\x7f!\n0\r\n3. 1. 'D' ;\r3. 2. 'E' ;\n", "Deck!"},
      {std::string("D\0eck\r\n0\n3. 1. 'D' ;\n3. 2. 'E' ;\n", 33), "Deck"},
  };
  // The decks use LF, CR, CRLF and a mixture of them, and the third has no line end after its last
  // card. All must give the same two drifts; the length of E shows that the last card was read to
  // its end.
  for (const auto& c : cases) {
    ASSERT_EQ(Import(c.deck).status, TransportImportStatus::kImported) << c.deck;
    EXPECT_EQ(Labels(), (std::vector<std::string>{"D", "E"})) << c.deck;
    EXPECT_DOUBLE_EQ(Find<BLOCK_Drift>("E")->GetLength(true), 2.0) << c.deck;
    EXPECT_EQ(gDocumentComment, c.title);
  }
}

// The document text without its save time.
std::string WithoutSaveTime(const std::string& document) {
  std::istringstream text(document);
  std::string kept;
  // Two saves of one document can differ in the lines with its time and date, so these are dropped
  // before texts are compared. Each kept line gets its newline back, whether or not the last one
  // had it.
  for (std::string line; std::getline(text, line);)
    if (line.find(" Time =") == std::string::npos && line.find(" Date =") == std::string::npos) kept += line + "\n";
  return kept;
}
// Formats the model under a fixed file name, so that two calls differ only where the model does.
std::string SavedDocument() { return WithoutSaveTime(FormatExperimentText("imported.zpp", false)); }

TEST_F(TransportImportTest, ACardThatCannotBeImportedRefusesTheDeckByName) {
  const std::string beam = "T\n0\n1. 0.1 1. 0.2 2. 0.3 0.5 1.0 ;\n";
  const struct {
    std::string deck;
    const char* error;
  } cases[] = {
      {"T\n0\n3. 1. ; 4. 1. 10. 'B' ;\n1. 0.1 1. 0.2 2. 0.3 0.5 1.0 ;\n",
       "line 3, card \"B\": a bend without a reference rigidity (no beam card with a momentum before it)"},
      {"T\n0\n4. 1. 10. ;\n", "line 3, card \"_003\": a bend without a reference rigidity (no beam card with a momentum before it)"},
      {beam + "5. 1e300 5.0 3.0 'Q' ;\n", "line 4, card \"Q\": its element does not give finite numbers"},
      {beam + "4. 1e300 1e-300 'B' ;\n", "line 4, card \"B\": its element does not give finite numbers"},
      {"T\n0\n1. 1e308 1. 0.2 2. 0.3 0.5 1.0 ;\n", "line 3, card \"_003\": its element does not give finite numbers"},
  };
  // The fixture does not restore this option, so the test does. The loop uses EXPECT and no
  // ASSERT, so the restoring line after it is reached even when a case fails.
  const int chargeStateMode = gOptions->ChargeStateMode;
  for (const auto& c : cases) {
    gDocumentComment = "kept";
    const std::vector<std::string> before = Labels();
    const int beamZ = gProjectile->GetZ();
    gOptions->ChargeStateMode = 1;
    const TransportImportResult result = Import(c.deck);
    EXPECT_EQ(result.status, TransportImportStatus::kRefused) << c.deck;
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(Labels(), before) << c.deck;
    EXPECT_EQ(gProjectile->GetZ(), beamZ) << c.deck;
    EXPECT_EQ(gOptions->ChargeStateMode, 1) << c.deck;
    EXPECT_EQ(gDocumentComment, "kept");
  }
  gOptions->ChargeStateMode = chargeStateMode;
}

// A refusal puts back what the import changed from memory: the whole
// document, names that a save and reopen would normalise included, and the
// calculated results.
TEST_F(TransportImportTest, ARefusedDeckPutsBackTheWholeDocumentAndTheResults) {
  const ScopedValue<std::string> options(gOptionsFileName, "mine.zopt");
  const ScopedValue<uint32_t> mechanisms(gActiveMechanisms, 0u);
  // Puts a result into the registry directly, at the index after the last one, and gives the rate
  // sum a value of its own. A refusal that dropped the results or failed to bring them back would
  // then show in the registry entries.
  gResults[++gLastResultIndex] = std::make_unique<Ccalc>(16, 26);
  gResultRateSum = 12.5;
  const std::string document = SavedDocument();
  const std::vector<std::string> entries = testing_support::RegistryEntries();
  // Both decks fail at their last card, after earlier cards have been accepted, so there is work
  // to roll back. The first breaks on a length of 1e300, the second on a bend without a beam card.
  for (const char* deck : {"T\n0\n1. 0.1 1. 0.2 2. 0.3 0.5 1.0 ;\n2. 1. ;\n5. 1e300 5.0 3.0 'Q' ;\n",
                           "T\n0\n2. 1. ;\n4. 1. 10. ;\n"}) {
    ASSERT_EQ(Import(deck).status, TransportImportStatus::kRefused) << deck;
    EXPECT_EQ(SavedDocument(), document) << deck;
    EXPECT_EQ(testing_support::RegistryEntries(), entries) << deck;
  }
  // A deck whose line as a whole no document would hold, checked as every tuning is.
  UseTunedLineCheck([] { return std::optional<std::string>("D would get \"Brho\" 2e+06 Tm"); });
  // The check installed above objects to whatever line it is given, so this plain drift, whose
  // cards are all valid, is refused for the line as a whole. The message therefore names no card.
  const TransportImportResult refused = Import("T\n0\n3. 1. 'D' ;\n");
  // The check is shared by the whole program, so the real one goes back before the first
  // expectation; otherwise later imports would be refused too.
  UseTunedLineCheck(LineValueOutsideDocumentRange);
  EXPECT_EQ(refused.status, TransportImportStatus::kRefused);
  EXPECT_EQ(refused.error,
            "The deck gives a line no document holds: D would get \"Brho\" 2e+06 Tm.\nThe line is left as it was.");
  EXPECT_EQ(SavedDocument(), document);
  EXPECT_EQ(testing_support::RegistryEntries(), entries);
  // The registry is global and outlives the test, so the result made above is removed.
  ClearResults();
}

TEST_F(TransportImportTest, ImportedDecksSurviveSaveAndReopen) {
  // The experiment as a reader leaves it, so that only the import differs.
  ASSERT_EQ(ReadExperimentText(FormatExperimentText("imported.zpp", false), false).code, 1);
  ASSERT_EQ(Import(kDeckWithBend).status, TransportImportStatus::kImported);
  ASSERT_EQ(ReadExperimentText(FormatExperimentText("imported.zpp", false), false).code, 1);
  EXPECT_NEAR(Find<BLOCK_D>("B1")->GetLength(true), 1.0, 1e-6);

  std::vector<std::string> decks = testing::MutatedInputs(kDeckWithBend, 300);
  for (const char* end : {"\r", "\r\n"}) {
    std::string deck = kDeckWithBend;
    // The search goes on two characters further, past a whole "\r\n"; starting again at the same
    // place would find the newline just written and never end. The step is also right for "\r",
    // because this deck has no two newlines in a row.
    for (std::size_t at = deck.find('\n'); at != std::string::npos; at = deck.find('\n', at + 2)) deck.replace(at, 1, end);
    decks.push_back(deck);
  }
  int imported = 0;
  for (const std::string& deck : decks) {
    // A refused deck is not a failure here: the test is about what an accepted one leaves behind.
    if (Import(deck).status != TransportImportStatus::kImported) continue;
    ++imported;
    const std::string saved = FormatExperimentText("imported.zpp", false);
    const std::string first = WithoutSaveTime(saved);
    // Reading replaces the model with what the saved text describes. Formatting that model again
    // must give the first text, so a value that the writer rounds or the reader rejects shows up
    // as a difference.
    const DocumentReadResult reopened = ReadExperimentText(saved, false);
    ASSERT_EQ(reopened.code, 1) << reopened.error << "\n" << deck;
    EXPECT_EQ(SavedDocument(), first) << deck;
  }
  // Keeps the loop from passing without testing much, should nearly all the mutated decks be
  // refused.
  EXPECT_GT(imported, 150);
}

// Adds to the file commands' fixture the two globals that this command changes. The member
// initialisers copy them after the base fixture is constructed, and the destructor returns them
// before the base is torn down.
class TransportImportCommandTest : public FileCommandsTest {
 protected:
  ~TransportImportCommandTest() override {
    gTransportInputFile = savedInput_;
    gDocumentComment = savedComment_;
  }
  std::string savedInput_ = gTransportInputFile;
  std::string savedComment_ = gDocumentComment;
};

TEST_F(TransportImportCommandTest, ARefusedDeckIsNamedInTheCaptionAndAnImportedOneOfferedForSaving) {
  const std::string prose = files_.Write("notes.txt", "no deck here\n");
  // Dialog answers are queued before the command runs, which takes them in order. A refused deck
  // uses one name only, as it never gets to the question where to save.
  user_.Dialogs().QueueFileName(prose);
  CmImportTransport(host_, commands_);
  EXPECT_EQ(LastMessage().text, "It's not Transport file!");
  EXPECT_EQ(LastMessage().caption, "notes.txt");
  EXPECT_EQ(host_.resets, 0);

  user_.Dialogs().QueueFileName(files_.Write("bend.dat", "Title\n0\n4. 1. 10. 'B' ;\n"));
  CmImportTransport(host_, commands_);
  EXPECT_EQ(LastMessage().text,
            "line 3, card \"B\": a bend without a reference rigidity (no beam card with a momentum before it)");
  EXPECT_EQ(LastMessage().caption, "bend.dat");
  EXPECT_EQ(host_.resets, 0);

  const std::string deck = files_.Write("line.dat", "Title\n0\n3. 2. 'D' ;\n");
  const std::string saved = files_.Path() + "/line.zpp";
  user_.Dialogs().QueueFileName(deck);
  // The second name answers the save dialog that follows a successful import, so it has to be
  // queued after the deck's name.
  user_.Dialogs().QueueFileName(saved);
  CmImportTransport(host_, commands_);
  EXPECT_EQ(gTransportInputFile, deck);
  EXPECT_EQ(host_.resets, 1);
  EXPECT_EQ(gStripperBlock->Next()->GetLabel(), "D");
  EXPECT_EQ(commands_.DocumentFile(), saved);
  EXPECT_TRUE(std::filesystem::exists(saved));
}

TEST(TransportCard, ParsesNumbersLabelsAndTheNextCard) {
  TransportCardValues values;
  // A mark that no card here contains, so an entry which still holds it was not written by the
  // parser.
  values.fill(-777);
  std::string label = "_005";
  // One card with each kind of token: numbers, a word, and a label between slashes that contains a
  // blank. The label replaces the "_005" passed in, which would otherwise remain as the card's
  // name.
  const char* line = "  4. 1.5 Bx /B 1/ 0.2 ; 3. ;";
  const char* next = ParseTransportCard(line, values, label);
  ASSERT_NE(next, nullptr);
  // The result points into the given text, just behind the semicolon, so it can be passed straight
  // back for the next card. Here the rest has nothing after its type number, and parsing it gives
  // null.
  EXPECT_STREQ(next, " 3. ;");
  EXPECT_EQ(label, "B 1");
  EXPECT_DOUBLE_EQ(values[0], 4);
  EXPECT_DOUBLE_EQ(values[1], 1.5);
  EXPECT_DOUBLE_EQ(values[2], -777);  // a word
  EXPECT_DOUBLE_EQ(values[3], 0);     // the label token
  EXPECT_DOUBLE_EQ(values[6], -777);
  EXPECT_EQ(ParseTransportCard(next, values, label), nullptr);

  // Refused are a card without a number, a negative type other than the -10 of an inactive
  // constraint, and a card without its semicolon. Values and label must stay as they were.
  for (const char* refused : {"SENT ;", "-5. 1. ;", "3. 1.0"}) {
    TransportCardValues untouched;
    untouched.fill(-777);
    std::string name = "x";
    EXPECT_EQ(ParseTransportCard(refused, untouched, name), nullptr) << refused;
    EXPECT_DOUBLE_EQ(untouched[0], -777) << refused;
    EXPECT_EQ(name, "x");
  }
  std::string longLabel;
  // The closing quote is at index 30, within the limit of 31, so the label is found; its 26
  // letters are cut to 19, A to S. In the second call the closing quote is at index 6, beyond the
  // limit of 5, and there is no label.
  EXPECT_TRUE(ExtractQuotedLabel("3. 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' ;", '\'', 31, longLabel));
  EXPECT_EQ(longLabel, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_FALSE(ExtractQuotedLabel("3. 'AB' ;", '\'', 5, longLabel));
}

}  // namespace
}  // namespace zefa

