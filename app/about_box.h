#pragma once
// The about box: the program's name, version and revision. Modeless and one
// at a time; it stays until the user closes it or the program ends.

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
// Closes the about box and frees it.
void closeZEFAabout();
// The about box while it shows; null otherwise.
QDialog* OpenAboutBox();

}  // namespace zefa
