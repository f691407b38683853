#pragma once
// The desktop's file and colour dialogs as Qt shows them.

#include "platform/ui/system_dialogs.h"

namespace zefa::ui {

// Modal over the active window. The file dialog only asks for a name: default
// extension, existence checks and the overwrite question are ChooseFileToOpen's
// and ChooseFileToSave's.
class QtSystemDialogs : public SystemDialogs {
 public:
  std::optional<std::string> AskFileName(const FileRequest& request) override;
  std::optional<Colour> AskColour(Colour initial) override;
};

}  // namespace zefa::ui
