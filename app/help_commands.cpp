/*
 * Ties help and outside-program command ids to small actions: opening a page or document, starting
 * a mail, showing a picture, or reporting that a tool or an address is not available.
 * BindHelpCommands does all the binding on the target it is given. Three constant tables supply
 * the commands that differ only in their data, so a further one of these needs just a table row.
 * The remaining commands are bound one by one, some through the helpers that first check for an
 * address or a selected nucleus.
 */
#include "app/help_commands.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/about_box.h"
#include "app/new_version_dialog.h"
#include "app/program_site.h"
#include "foundation/element_names.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "platform/web/unavailable_tools.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/program_paths.h"
#include "views/nucleus_report_window.h"
#include "views/picture_window.h"

namespace zefa {
namespace {

std::string LowerCase(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can have.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text of blanks alone must leave here, since substr would throw when started at npos. For "  C
  // " the first and last positions are both 2, so the length is 1 and the result is "C". Only
  // blanks are removed, not tabs.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Outside programs and workbooks of the installation that this program does not have.
struct OutsideProgram {
  int id;
  const char* name;
};
constexpr OutsideProgram kOutsidePrograms[] = {
    {21478, "The spectrometric calculator"},
    {14755, "The fusion-evaporation code \"PACE4\" (pace4.exe)"},
    {22933, "The charge-state code \"ETACHA4\" with its window interface (ETACHA4_GUI.exe)"},
    {22934, "The charge-state code \"ETACHA4\" (ETACHA4_DOS.exe)"},
    {14758, "The ray-tracing code \"MOTER\" (moter.exe)"},
    {22908, "The charge-state code \"CHARGE\" (charge.exe)"},
    {22909, "The charge-state code \"GLOBAL\" (global.exe)"},
    {26232, "The spreadsheet workbook of this program (zefa.xlsm)"},
    {18863, "The PID calibration workbook (PID_Calibration.xlsx)"},
};

// Links to servers this program has no address of.
struct UnsetLink {
  int id;
  // The phrase goes into the message of ReportNoAddress, so it must read as part of a sentence.
  const char* page;
};
constexpr UnsetLink kUnsetLinks[] = {
    {14251, "the mirror of the program's web site"},
    {26222, "the page of the PAC rates"},
    {26227, "the page of the fast-beam rates"},
    {26240, "the primary beam list of the laboratory"},
    {26241, "the European primary beam list"},
    {26242, "the other primary beam list"},
};

// Picture windows: the separator layouts and the periodic table.
struct PictureCommand {
  int id;
  // The number is passed to the picture window as it stands, so the rows need not be consecutive:
  // layout 4 uses 3 and layout 5 uses 14.
  int picture;
  const char* caption;
};
constexpr PictureCommand kPictureCommands[] = {
    {14235, 0, "Fragment separator: layout 1"},  {16449, 1, "Fragment separator: layout 2"},
    {16499, 2, "Fragment separator: layout 3"},  {16231, 3, "Fragment separator: layout 4"},
    {16233, 14, "Fragment separator: layout 5"}, {16234, 15, "Fragment separator: layout 6"},
    {16232, 16, "Fragment separator: layout 7"}, {14258, 17, "Periodic Table of Elements "},
};

constexpr int kCmNuclearKnowledgeBase = 14252;
constexpr int kCmUnitsConverter = 21479;
constexpr int kCmFortranAssistant = 22907;
constexpr int kCmIsolRatesFeatures = 26231;
constexpr int kCmStabilityPlotDocumentation = 18943;

void OpenContactMail() {
  // An empty address means none is configured; the user is then told which setting to fill in, and
  // no mail is started.
  if (gContactAddress.empty()) {
    ReportNoAddress("the mail of the authors (\"Contact\" in the [Documentation] section of " +
                    std::string(kSettingsFileName) + ")");
    return;
  }
  ui::OpenMailMessage(gContactAddress, ContactSubject());
}

void OpenDiscoveryAbstract() {
  // With no nucleus selected the command ends silently.
  if (gSelectedNucleus == nullptr) return;
  OpenConfiguredPage(gDiscoveryAbstractsBase, DiscoveryAbstractAddress(*gSelectedNucleus),
                     "the isotope discovery abstracts (\"Isotope discovery\" in the [Outside pages] section of " +
                         std::string(kSettingsFileName) + ")");
}

}  // namespace

std::string DiscoveryAbstractAddress(const Celement& nucleus) {
  const int Z = nucleus.GetZ();
  // Z is padded to two digits in the folder but not in the file name. For an element named Carbon
  // with the symbol C, Z = 6 and A = 12 give "06-carbon/6-C-12.pdf". Only the folder is put in
  // lower case; the symbol keeps its capitals, which matters on servers that tell case apart.
  const std::string folder = LowerCase(Format("%02d-%s", Z, std::string(ElementName(Z)).c_str()));
  return folder + Format("/%d-%s-%d.pdf", Z, Trimmed(nucleus.GetText(7)).c_str(), nucleus.GetA());
}

std::string ContactSubject() { return "ZEFA - " + VersionText(); }

// The handlers keep window as a plain pointer, so it must live as long as they can be called.
void BindHelpCommands(ui::CommandTarget& target, QWidget* window) {
  target.OnCommand(ui::kCmNewVersion, [window] { ui::OpenNewVersionDialog(window, false); });
  target.OnCommand(kCmContactAuthors, [] { OpenContactMail(); });
  target.OnCommand(kCmOpenDiscoveryDocument, [] { OpenDiscoveryAbstract(); });
  target.OnCommand(kCmNuclearKnowledgeBase,
                   [] {
    OpenConfiguredPage(gReactionKnowledgeBase, "nrv/",
                       "the nuclear knowledge base (\"Reaction knowledge base\" in the [Outside pages] section of " +
                           std::string(kSettingsFileName) + ")");
  });
  target.OnCommand(kCmIsolRatesFeatures, [] { OpenProgramSitePage("9_8/ISOL/ISOLatZEFA.pdf"); });
  target.OnCommand(kCmStabilityPlotDocumentation, [] { ui::OpenHelpDocument("9_8/ZEFA_stability_plot.pdf"); });
  target.OnCommand(kCmUnitsConverter, [] { web::CallConverter(); });
  target.OnCommand(kCmFortranAssistant, [] { web::ConverterFortranC(); });
  // The handlers copy only the pointers to the names and pages. That is enough because the strings
  // are literals and last for the whole run.
  for (const OutsideProgram& program : kOutsidePrograms)
    target.OnCommand(program.id, [name = program.name] { web::ReportUnavailable(name); });
  for (const UnsetLink& link : kUnsetLinks) target.OnCommand(link.id, [page = link.page] { ReportNoAddress(page); });
  // The whole row is copied into the handler. Each call creates another picture window and keeps
  // no pointer to it here, so repeating a command opens a second one.
  for (const PictureCommand& command : kPictureCommands)
    target.OnCommand(command.id, [window, command] {
      (new TShowBitWin(window, QString::fromUtf8(command.caption), command.picture))->show();
    });
}

}  // namespace zefa
