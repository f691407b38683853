/*
 * Sets up the file commands so that a test can run them without a person or a real main window. A
 * test queues the user's answers, calls a command on commands_ or configuration_, then reads what
 * reached host_ and the user channel. Files go to a temporary folder that the three file dialogs
 * start in. The result registry and gDocumentModified are globals shared with other tests, so the
 * destructor clears both.
 */
#pragma once
// The file commands on the default experiment with a scripted user and a
// main window that records what it is asked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/configuration_commands.h"
#include "app/document_commands.h"
#include "beamline/beam_line.h"
#include "engine/result_registry.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "documents/experiment_writer.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa::testing {

class RecordingDocumentHost : public DocumentHost {
 public:
  // As the main window: the document is modified.
  void ClearCalculations() override {
    // Unlike the plain recorders below, this one changes program state: the registered results go
    // and the document counts as modified.
    ++clears;
    ClearResults();
    gDocumentModified = 1;
  }
  void RefreshIsoTable() override {}
  void RefreshSetupAndMenus() override {}
  void ResetAndRefreshAll() override { ++resets; }
  void UpdateTitle() override { ++titles; }
  // Records the time asked for without sleeping, so waits cost a test nothing.
  void Wait(int ms) override { waits.push_back(ms); }
  void PostCommand(int id) override { posted.push_back(id); }
  void ShowChargeStates() override {}
  void AddRecentFile(const std::string& path) override { recent.push_back(path); }
  void ClosePhysicsCalculator() override {}
  void ShowTextFile(const std::string& path) override { shown.push_back(path); }
  void PrintTextFile(const std::string& path) override { printed.push_back(path); }
  void EditComment() override { ++commentEdits; }
  // Answers with the end of the line, as if the user had picked the last block.
  BLOCK* ChooseAppendPosition() override { return gLastBlock; }

  int clears = 0;
  int resets = 0;
  int titles = 0;
  std::vector<int> waits;
  std::vector<int> posted;
  std::vector<std::string> recent;
  std::vector<std::string> shown;
  std::vector<std::string> printed;
  int commentEdits = 0;
};

class FileCommandsTest : public ::testing::Test {
 protected:
  FileCommandsTest()
      : experiment_(1), commands_(host_, dialog_), configuration_(host_, commands_, configurations_, options_) {
    // The three dialogs differ in their default extension; flags and starting folder are the same.
    for (ui::FileDialogData* record : {&dialog_, &configurations_, &options_}) {
      record->flags = ui::ofn::kOverwritePrompt | ui::ofn::kPathMustExist | ui::ofn::kFileMustExist;
      record->initialFolder = files_.Path();
    }
    dialog_.defaultExtension = "zpp";
    configurations_.defaultExtension = "zcn";
    options_.defaultExtension = "zopt";
    gDocumentModified = 0;
  }
  ~FileCommandsTest() override {
    // Runs while experiment_ still exists, since members are destroyed after the destructor body.
    ClearResults();
    gDocumentModified = 0;
  }

  // The current experiment as a document with the version line replaced.
  std::string DocumentWithVersion(const std::string& name, const std::string& versionLine) {
    std::string text = FormatExperimentText(name, false);
    // Replaces the text up to the first newline and keeps the newline itself, so versionLine must
    // not bring its own.
    text.replace(0, text.find('\n'), versionLine);
    return files_.Write(name, text);
  }
  void Open(const std::string& path) {
    // The name must be queued first, because the command asks for it while it runs.
    user_.Dialogs().QueueFileName(path);
    commands_.CmFileOpen();
  }
  static void RegisterEntry(int Z, int N, int mechanism) {
    Ccalc entry(Z, N);
    entry.SetMechanism(mechanism);
    // The entry is registered with its own mechanism as the main one; afterwards the option is set
    // to 0, not to its earlier value.
    gOptions->MainMechanism = mechanism;
    RegisterResult(entry);
    gOptions->MainMechanism = 0;
  }
  RecordingUserChannel& Channel() { return user_.Channel(); }
  // Needs at least one message in the channel.
  const RecordingUserChannel::Message& LastMessage() { return Channel().Messages().back(); }

  DefaultExperiment experiment_;
  testing::TempFolder files_;
  testing_support::ScriptedUser user_;
  RecordingDocumentHost host_;
  ui::FileDialogData dialog_;
  ui::FileDialogData configurations_;
  ui::FileDialogData options_;
  DocumentCommands commands_;
  ConfigurationCommands configuration_;
};

}  // namespace zefa::testing
