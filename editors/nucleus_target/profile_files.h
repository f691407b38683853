#pragma once
// What the curved-profile and custom-shape dialogs share about their files:
// the attention caption, the first header line written on "Make it as Current"
// and the file chooser over the degrader folder.

#include <string>

namespace zefa::ui {

// "\"<product>\" -  Attention!"
std::string ProfileAttentionCaption();
// "<kind>*  Version <version>   dd-mm-yyyy   hh:mm:ss" at the present moment.
std::string ProfileCreationLine(const char* kind);
// The profile or shape file the user chooses to open or save in the degrader
// folder; empty when cancelled.
std::string ChooseDegraderFile(bool save, const char* defaultExtension);

}  // namespace zefa::ui
