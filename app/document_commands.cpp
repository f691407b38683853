/*
 * Carries out the File menu's commands on the experiment document and keeps its name, its named or
 * unnamed state and the modified flag in step. Opening runs through OpenDocument:
 * ReadVersionedFile picks the reader by version, then the results that came with the document are
 * questioned, judged against the settings in force, and the companion files are checked. Saving
 * runs through AskDocumentName and Save, and only a successful write clears gDocumentModified, on
 * which AskSaveChanges relies. The window's part of the work is asked of host_, while the model
 * itself is held in globals shared with the rest of the program.
 */
#include "app/document_commands.h"

#include <filesystem>

#include "app/calculation_commands.h"
#include "beamline/line_copy.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/followed_table_files.h"
#include "foundation/mechanisms.h"
#include "foundation/paths.h"
#include "platform/system/file_text.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "plot/mc_records.h"
#include "documents/appended_blocks.h"
#include "documents/document_model.h"
#include "documents/document_text.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "settings/global_objects.h"
#include "documents/old_format_reader.h"
#include "documents/result_stamp_text.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr const char* kAttentionCaption = "\"ZEFA++\" -  Attention!";
constexpr const char* kNotOurFileCaption = "This is not Zefa's file!";
constexpr int kFirstCurrentMajor = 6;
constexpr int kFirstOldMajor = 4;

// Keeps the leading part of the code: 904000 gives 9. A negative code must stay -1, because the
// integer division would turn it into 0 and ReadVersionedFile would then report a foreign file as
// a too old one.
int MajorOf(int versionCode) { return versionCode < 0 ? -1 : versionCode / 100000; }

// The text of a regular file; nothing (and the user told why) when it cannot be read.
std::optional<std::string> ReadDocument(const std::string& path) {
  std::string why;
  std::optional<std::string> text = ReadFileText(path, kMaxReadFileBytes, &why);
  if (!text) User().MessageBox("Can't open file!\n" + why, path, mb::kIconError);
  return text;
}

// Relies on the mechanism values from kSecondaryTarget1 upwards being those of fragments made in
// materials. An empty registry has gLastResultIndex below 0 and gives false.
bool HasSecondaryTargetFragments() {
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (gResults[i]->GetMechanism() >= kSecondaryTarget1) return true;
  return false;
}

// The registry's extreme corners become the previous area.
void StoreRegistryCorners() {
  // Z and N are tracked separately, so a corner need not be a fragment of the registry: (Z 10, N
  // 12) and (Z 8, N 14) give the upper corner (10, 14) and the lower (8, 12). The start values
  // suit only a registry with at least one entry, which the caller ensures.
  int Zmax = -1, Nmax = -1, Zmin = 1 << 30, Nmin = 1 << 30;
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc& entry = *gResults[i];
    Zmax = std::max(Zmax, entry.GetZ());
    Nmax = std::max(Nmax, entry.GetN());
    Zmin = std::min(Zmin, entry.GetZ());
    Nmin = std::min(Nmin, entry.GetN());
  }
  gPreviousAreaUpper = Celement(Zmax, Nmax);
  gPreviousAreaLower = Celement(Zmin, Nmin);
}

}  // namespace

std::string DocumentCommands::GetDocumentTitle() const { return documentUnnamed_ ? "noname" : documentFile_; }

// Yes does not end the loop by itself: the flag is tested again, and Save clears it only after a
// good write. No returns at once with the flag still set, so the caller goes on and the changes
// are given up.
int DocumentCommands::AskSaveChanges() {
  while (gDocumentModified) {
    const int answer = User().MessageBox("Save changes in file?", kAttentionCaption, mb::kYesNoCancel | mb::kIconQuestion);
    if (answer != kIdYes) return answer;
    CmFileSaveAs();  // a cancelled or failed save asks again
  }
  return kIdNo;
}

// Uses the error_code form of absolute, so a path that cannot be resolved falls back to
// gFilesFolder instead of throwing.
std::string DocumentCommands::DocumentFolder() const {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(documentFile_, error);
  return documentFile_.empty() || error ? gFilesFolder : file.parent_path().string();
}

void DocumentCommands::CmFileOpen() {
  if (AskSaveChanges() == kIdCancel) return;
  dialog_.filter = "ZEFA++ files (*.zpp)|*.zpp|ZEFA files (*.zez)|*.zez|All files (*.*)|*.*";
  dialog_.initialFolder = DocumentFolder();
  dialog_.fileName.clear();
  if (!ui::ChooseFileToOpen(dialog_)) return;
  // The folder is stored before the file is read, so it is remembered even when the document is
  // refused.
  StoreLastDirectory(dialog_.fileName);
  OpenDocument(dialog_.fileName);
}

// The true tells OpenDocument that the path came from the recent list, so it is not added there
// again.
void DocumentCommands::OpenRecentFile(const std::string& path) { OpenDocument(path, true); }

void DocumentCommands::CmOpenSeparatorExample() {
  if (AskSaveChanges() == kIdCancel) return;
  OpenDocument(JoinPath(gProgramDir, kSeparatorExampleDocument));
}

int ReadVersionedFile(const std::string& path, bool configOnly, const char* tooOldText, const char* refusedCaption) {
  std::optional<std::string> text = ReadDocument(path);
  if (!text) return -1;
  const DocumentText document(*text);
  const int versionCode = document.VersionCode();
  const int major = MajorOf(versionCode);
  // Majors 0 to 3 get their own message. A negative major passes on to the last branch below,
  // where the document's own check supplies the reason.
  if (major >= 0 && major < kFirstOldMajor) {
    User().MessageBox(tooOldText, path, mb::kIconError);
    return -1;
  }
  DocumentReadResult result;
  // Majors from 6 go to the current reader, 4 and 5 to the old-format one. The version was taken
  // beforehand because the text is moved into the reader and must not be used afterwards.
  if (major >= kFirstCurrentMajor)
    result = ReadExperimentText(std::move(*text), configOnly);
  else if (major >= kFirstOldMajor)
    result = ReadOldFormatText(std::move(*text), configOnly);
  else
    result = {-1, document.Check().value_or("")};
  // Only an accepted file marks the line as read and the beam and target as changed. The caller
  // gets the file's version code, not the reader's result code, since later steps depend on the
  // version.
  if (result.code >= 0) {
    MarkLineRead(NormalPath(path));
    ui::gBeamTargetChanged = true;
    return versionCode;
  }
  User().MessageBox(path + "\n" + result.error, refusedCaption, mb::kIconError);
  return -1;
}

// The order matters: the name and flags change only after a successful read, and the results are
// questioned and judged before the windows are refreshed, so that dropped results are not shown.
bool DocumentCommands::OpenDocument(const std::string& path, bool fromRecentList) {
  // The comment of a file without one is empty, never the previous document's.
  const std::string previousComment = gDocumentComment;
  gDocumentComment.clear();
  host_.ClosePhysicsCalculator();
  gDocumentModel.resultsStamp.clear();
  gDocumentModel.unjudgedResults = false;
  const int versionCode = ReadVersionedFile(
      path, false, "ZEFA++ doesn't support old\nZEFA version (2&&3) files!\nSorry.. Try to use the ZEFA \"classic\" code",
      kNotOurFileCaption);
  if (versionCode < 0) {
    gDocumentComment = previousComment;
    return false;
  }
  ClearMcStatusNotice();  // a plot's notice is of the document before
  documentFile_ = NormalPath(path);
  const int major = MajorOf(versionCode);
  if (!fromRecentList) host_.AddRecentFile(documentFile_);
  documentUnnamed_ = false;
  // Reset before the results are examined, so that a change made by the steps below can still mark
  // the document.
  gDocumentModified = 0;
  if (gLastResultIndex >= 0) CheckOpenedResults(versionCode);
  EnsureMainMechanismActive();
  JudgeOpenedResults();
  CollectIsomers();
  gSelectedNucleus->Assign(*gSettingNucleus);
  if (gOptions->CheckCfgFiles) CheckCompanionFile(gWorkDir + "config", gConfigurationFileName, false);
  if (gOptions->CheckOptFiles) CheckCompanionFile(gWorkDir + "options", gOptionsFileName, true);
  gDefaultConfigName = ExtractFileName(gConfigurationFileName, false);
  gDefaultOptionsName = ExtractFileName(gOptionsFileName, false);
  host_.RefreshIsoTable();
  host_.UpdateTitle();
  // An empty comment or one of a single character becomes "***".
  if (gDocumentComment.size() < kMinCommentLength) gDocumentComment = kNoComment;
  host_.ShowChargeStates();
  // Majors 4 and 5 are offered a save under a .zpp name. The document counts as opened whatever
  // the answer, and also when that save is cancelled.
  if (major < kFirstCurrentMajor &&
      User().MessageBox("Do you want to convert the\n\rfile into ZEFA++ format ???", "This is \"classic\" ZEFA file",
                        mb::kYesNoCancel | mb::kIconQuestion) == kIdYes)
    CmFileSaveAs();
  return true;
}

// Asks one of two questions by version. From 904000 on, only fragments made in materials raise
// one, and Yes clears the results; below it, Yes clears them and has the same area calculated
// again.
void DocumentCommands::CheckOpenedResults(int versionCode) {
  if (versionCode >= kRepeatCalculationsBefore) {
    if (HasSecondaryTargetFragments() &&
        User().MessageBox("This file contains fragments\n\rproduced in materials(wedges).\n\rThey won't be plotted "
                          "until\n\rnew transmission calculations\n\rare performed.\n\r",
                          "Clear all calculations???", mb::kYesNo | mb::kIconQuestion) == kIdYes)
      host_.ClearCalculations();
    return;
  }
  if (User().MessageBox("This file has been\n\rcreated by the old\n\rversion of the code", "Repeat calculations???",
                        mb::kYesNo | mb::kIconQuestion) != kIdYes)
    return;
  // The corners must be read before ClearCalculations takes the results away, as they are the area
  // that the posted command calculates.
  StoreRegistryCorners();
  host_.ClearCalculations();
  host_.Wait(1000);
  // Posted, not called, so that the calculation starts after the current command, when
  // OpenDocument has finished its remaining steps.
  host_.PostCommand(kCmTransmissionPreviousArea);
}

// The opened results hold when the stamp they carry is that of the settings,
// attached files and program tables in force now, in this form or an earlier
// version's judged one (form 2, without the ionization potentials, says so);
// they then take the stamp of the settings in force. Otherwise they go. Results that carry no stamp of either
// form go with a message naming the document, which stays unmodified.
void DocumentCommands::JudgeOpenedResults() {
  const std::string& kept = gDocumentModel.resultsStamp;
  if (gDocumentModel.unjudgedResults || (gLastResultIndex >= 0 && !IsResultsStampOfAJudgedForm(kept))) {
    // Clearing may touch the modified flag, so its value is put back: dropping results the user
    // did not change should not bring up the save question.
    const int modified = gDocumentModified;
    if (gLastResultIndex >= 0) host_.ClearCalculations();
    gDocumentModified = modified;
    User().MessageBox(documentFile_ + "\n" + kUnstampedResultsDropped, kResultsDroppedCaption, mb::kIconInformation);
    return;
  }
  if (gLastResultIndex < 0) return;
  FollowTableFiles();  // judged by the tables as a new process reads them
  // The present stamp is built in the form of the kept one, so that an earlier form is compared
  // like with like and does not fail merely for its layout.
  if (kept == ResultsStampInFormOf(kept)) {
    RestampResults();
    if (StampFormLacksIonizationPotentials(kept)) User().SetStatusText(kEarlierFormResultsKept);
    return;
  }
  host_.ClearCalculations();
  User().SetStatusText(kChangedResultsDropped);
}

void DocumentCommands::CheckCompanionFile(const std::string& folder, std::string& name, bool isOptions) {
  constexpr const char* kUnknown = "???";
  if (name != kUnknown) {
    const std::string path = KeptNamePath(name, folder);
    if (!IsReadableRegularFile(path)) {
      User().MessageBox(isOptions ? "Option file indicated in the ZEZ-file is absent!"
                                  : "Configuration file indicated in the ZEZ-file is absent!",
                        path, mb::kIconError);
      name = kUnknown;
    }
  }
  if (name != kUnknown) return;
  if (isOptions)
    User().MessageBox("Option file name is absent in the ZEZ-file!", "Load an option file now and save after ZEZ-file",
                      mb::kIconError);
  else
    User().MessageBox("Configuration file name is absent in the ZEZ-file!",
                      "Load a configuration file now and save after the ZEZ-file", mb::kIconError);
}

bool DocumentCommands::AskDocumentName() {
  dialog_.initialFolder = DocumentFolder();
  dialog_.fileName = ExtractFileName(documentFile_, false);
  dialog_.filter = "ZEFA++ files (*.zpp)|*.zpp";
  if (!ui::ChooseFileToSave(dialog_)) return false;
  // The new name is taken before anything is written, so it stays the document's name even if the
  // following save fails. A cancelled dialog returns earlier and leaves the name alone.
  documentFile_ = NormalPath(dialog_.fileName);
  documentUnnamed_ = false;
  host_.AddRecentFile(documentFile_);
  StoreLastDirectory(documentFile_);
  return true;
}

// A failed write leaves gDocumentModified as it was, so the changes still count as unsaved and
// AskSaveChanges asks again.
bool DocumentCommands::Save() {
  const DocumentWriteResult result = WriteExperimentFile(documentFile_, false);
  if (result.code < 0) {
    User().MessageBox("Writing Error!", documentFile_, mb::kIconError);
    return false;
  }
  gDocumentModified = 0;
  return true;
}

void DocumentCommands::CmFileSave() {
  // A named document is written straight to its file; an unnamed one needs a name first, and
  // Cancel there writes nothing.
  if (documentUnnamed_ && !AskDocumentName()) return;
  Save();
  host_.UpdateTitle();
}

void DocumentCommands::CmFileSaveAs() {
  if (!AskDocumentName()) return;
  Save();
  // Runs even after a failed write, because the name shown in the title has already changed.
  host_.UpdateTitle();
}

void DocumentCommands::CmFileView() {
  if (documentUnnamed_) {
    User().MessageBox("Can't open a result file!", "It's necessary to Save a Config-File before!", mb::kIconError);
    return;
  }
  // Shows the file as last written, so changes not yet saved do not appear in it.
  host_.ShowTextFile(documentFile_);
}

void DocumentCommands::CmAppendBlocks() {
  // Works on a copy of the record, so the filter and the name chosen here do not end up in the
  // dialog used to open and save documents.
  ui::FileDialogData request = dialog_;
  request.filter = "ZEFA++ files (*.zpp)|*.zpp|ZEFA++ Configurations (*.zcn)|*.zcn|";
  if (!ui::ChooseFileToOpen(request)) return;
  const std::string& path = request.fileName;
  const std::optional<std::string> text = ReadDocument(path);
  if (!text) return;
  const int major = MajorOf(DocumentText(*text).VersionCode());
  if (major < 0) {
    User().MessageBox(path, kNotOurFileCaption, mb::kIconError);
    return;
  }
  if (major < kFirstCurrentMajor) {
    User().MessageBox("ZEFA++ cannot append blocks\nfrom old versions of the code!\nSorry.. ", path, mb::kIconError);
    return;
  }
  // The position is asked only once the file has proved usable; null means Cancel, and nothing has
  // been changed by then.
  BLOCK* after = host_.ChooseAppendPosition();
  if (after == nullptr) return;
  host_.ClosePhysicsCalculator();
  if (ReadAppendedBlocks(*text, after) < 0) {
    User().MessageBox("ZEFA++ didn't append blocks\nbecause ... No blocks!", path, mb::kIconError);
    return;
  }
  // The document keeps its own name and now differs from its file, so it is marked for saving.
  gDocumentModified = 1;
}

}  // namespace zefa
