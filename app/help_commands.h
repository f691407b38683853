#pragma once
// Commands of the Help menu and of the outside programs, workbooks and web
// links: the new-version dialog, the contact mail, pages of the program's
// site (the stability-plot documentation among them) and of configured
// outside sites, the discovery abstract of a nucleus, the separator and
// periodic-table pictures. Outside programs, spreadsheet
// workbooks and the converters are not part of this program: their commands
// say so. Links to servers the program has no address of say that no address
// is set.

#include <string>

#include "foundation/nucleus.h"

class QWidget;

namespace zefa {

namespace ui {
class CommandTarget;
}

inline constexpr int kCmContactAuthors = 14241;

// The discovery abstract of the nucleus below its base address:
// "<Z>-<element name>/<Z>-<symbol>-<A>.pdf" with the folder in lower case.
std::string DiscoveryAbstractAddress(const Celement& nucleus);
// The subject of the contact mail: "ZEFA - Version 11.2.122".
std::string ContactSubject();

// Binds the commands on the main window's target; window is the owner of the
// dialogs and pictures they open.
void BindHelpCommands(ui::CommandTarget& target, QWidget* window);

}  // namespace zefa
