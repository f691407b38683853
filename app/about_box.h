#pragma once
// The about box: the program's name, version and revision. Modeless and one
// at a time; a click in it closes it. At start-up it shows in front of the
// main window and closes by itself shortly after.

#include <string>

class QDialog;
class QWidget;

namespace zefa {

// The texts the box shows: "Version 11.2.122" and "Last revision 21-OCT-2019".
std::string VersionText();
std::string RevisionText();

// Shows the about box over the parent with the two texts; an open box is
// brought to the front instead.
void ZEFAabout(QWidget* parent, const std::string& version, const std::string& revision);
// Brings the about box shown at start-up in front of the main window and
// closes it a few seconds later.
void EndStartupAboutBox();
// Closes the about box and frees it.
void closeZEFAabout();
// The about box while it shows; null otherwise.
QDialog* OpenAboutBox();

}  // namespace zefa
