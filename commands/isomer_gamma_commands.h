#pragma once
// 1D-Plot > Isomeric Gamma spectrum: the spectrum of the isomeric gamma
// lines as the gamma detector sees it (18886) and their table file (18887).

#include <functional>
#include <string>

class QWidget;

namespace zefa {

class TGraph;

namespace ui {
class CommandTarget;
}

// The spectrum window: one line per isomer level that is detected and the
// detector's reference line.
TGraph* CmIsomericGammaPlot(QWidget* parent);

// Asks for the table file (the experiment's name with ".gamma" when it has
// one), writes it and shows it. document: the experiment's file, empty while
// it has no name.
void CmIsomericGammaFile(QWidget* parent, const std::string& document);

void BindIsomerGammaCommands(ui::CommandTarget& target, QWidget* parent, std::function<std::string()> document);

}  // namespace zefa
