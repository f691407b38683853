/*
 * Compares the running version with the one a version server announces and edits the settings of
 * the periodic check. The settings are globals: SetupWindow copies them into the controls, the
 * list handlers write each new choice straight back, and CheckNow reads the chosen site from them
 * to build its address. CheckNow runs from the button or, in automatic mode, also from a single
 * timer started at the end of SetupWindow.
 */
#include "app/new_version_dialog.h"

#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <array>

#include "app/program_site.h"
#include "platform/system/user_channel.h"
#include "platform/ui/resource_images.h"
#include "platform/web/version_reply.h"
#include "platform/web/version_service.h"
#include "settings/internet_options.h"
#include "settings/option_groups.h"
#include "settings/version_number.h"

namespace zefa::ui {
namespace {

constexpr int kNewVersionMakeDefault = 6401;
constexpr int kPeriodList = 6405;
constexpr int kVersionSiteList = 6406;
constexpr int kDownloadSiteList = 6407;
constexpr int kNextCheckText = 6408;
constexpr int kOwnVersionText = 6410;
constexpr int kOwnDateText = 6411;
constexpr int kLatestDateText = 6412;
constexpr int kLatestVersionText = 6413;
constexpr int kCheckNow = 6420;
constexpr int kGetTheCode = 6421;
constexpr int kReleaseNotes = 6422;
constexpr int kNewerPicture = 6431;
constexpr int kAutomaticDelayMs = 2000;
constexpr unsigned kInternetOptionGroup = 10;

// The version servers and download pages: folders below the program site.
struct SiteEntry {
  const char* name;
  // Joined directly between the base address and the page name, so a folder that is not empty must
  // end with a slash.
  const char* folder;
};
constexpr std::array<SiteEntry, 3> kVersionSites = {{{"main", ""}, {"mirror", "mirror/"}, {"backup", "backup/"}}};
constexpr std::array<SiteEntry, 1> kDownloadSites = {{{"main", "download/"}}};
// The position in this list is the period index stored in gCheckPeriodicity, and it also selects
// the day count in gCheckPeriodDays, so both must keep the same order. Too few texts would leave
// null pointers, which SetupWindow would turn into strings.
constexpr std::array<const char*, kCheckPeriodCount> kPeriodTexts = {
    "never", "daily", "weekly", "every two weeks", "monthly", "every two months", "every half-year", "yearly"};

template <std::size_t n>
std::vector<std::string> Names(const std::array<SiteEntry, n>& sites) {
  std::vector<std::string> names;
  for (const SiteEntry& site : sites) names.emplace_back(site.name);
  return names;
}

// Brings a stored index into range: of three sites, -1 gives the first and 7 the last. The maximum
// with 0 is taken before the conversion to unsigned, since a negative index would otherwise become
// huge and select the last site.
template <std::size_t n>
const SiteEntry& Site(const std::array<SiteEntry, n>& sites, int index) {
  return sites[std::clamp<std::size_t>(std::size_t(std::max(index, 0)), 0, n - 1)];
}

}  // namespace

std::string NextCheckDate(int periodicity, const CalendarDate& today) {
  if (periodicity <= 0) return {};
  // AddDays changes its argument, so it works on a copy. An index past the end of the table uses
  // the last period.
  CalendarDate date = today;
  AddDays(date, gCheckPeriodDays[std::min(periodicity, kCheckPeriodCount - 1)], false);
  return FormatDate(date);
}

std::string CheckDateText(int periodicity, const std::string& date) {
  return periodicity <= 0 ? std::string() : FormatDateWithMonthName(date);
}

// Only the handlers are connected here; the controls get their contents in SetupWindow.
TNewVersionDlg::TNewVersionDlg(QWidget* parent, bool automatic, int resourceId)
    : Dialog(parent, resourceId), automatic_(automatic) {
  OnCommand(kCheckNow, [this] { CheckNow(); });
  OnCommand(kNewVersionMakeDefault, [] { MarkOptionGroupChanged(kInternetOptionGroup); });
  OnCommand(kGetTheCode, [] { OpenProgramSitePage(Site(kDownloadSites, gDownloadSiteChoice).folder); });
  OnCommand(kReleaseNotes, [] { OpenProgramSitePage("changes.html"); });
  OnChange(kVersionSiteList, [this] { gVersionSiteChoice = SelectedIndex(kVersionSiteList); });
  OnChange(kDownloadSiteList, [this] { gDownloadSiteChoice = SelectedIndex(kDownloadSiteList); });
  OnChange(kPeriodList, [this] { PeriodChanged(); });
}

void TNewVersionDlg::SetupWindow() {
  // Hidden until CheckNow has found a newer version.
  ShowControl(kNewerPicture, false);
  if (auto* picture = Control<QLabel>(kNewerPicture))
    picture->setPixmap(QPixmap::fromImage(ReadResourceImage(":/images/new_version.svg", QSize(48, 48))));
  SetText(kOwnVersionText, kProgramVersionText);
  SetText(kOwnDateText, kRevisionDate);
  SetText(kNextCheckText, CheckDateText(gCheckPeriodicity, gCheckingDate));
  FillList(kVersionSiteList, Names(kVersionSites));
  FillList(kDownloadSiteList, Names(kDownloadSites));
  FillList(kPeriodList, std::vector<std::string>(kPeriodTexts.begin(), kPeriodTexts.end()));
  // The selections follow the filling of the lists, because an index needs its entry to exist.
  SelectIndex(kVersionSiteList, gVersionSiteChoice);
  SelectIndex(kDownloadSiteList, gDownloadSiteChoice);
  SelectIndex(kPeriodList, gCheckPeriodicity);
  // The dialog is the timer's context object, so the pending call is dropped if the dialog is
  // destroyed within the two seconds.
  if (automatic_) QTimer::singleShot(kAutomaticDelayMs, this, [this] { CheckNow(); });
}

void TNewVersionDlg::CheckNow() {
  // A slash is added only to a base that has text and lacks one: "docs" with the mirror site
  // becomes "docs/mirror/version", while an empty base gives "mirror/version".
  const std::string base = gDocumentationBase.empty() || gDocumentationBase.ends_with('/') ? gDocumentationBase
                                                                                            : gDocumentationBase + "/";
  const std::string address = base + Site(kVersionSites, gVersionSiteChoice).folder + "version";
  const web::VersionReply reply = web::CurrentVersionService().Request(address);
  if (reply.status == web::VersionReply::Status::kUnreachable) {
    User().MessageBox("Connection error!", "FTP", mb::kOk | mb::kIconError);
    return;
  }
  // Only an unreachable server is reported to the user. With another status, or a reply that
  // cannot be parsed, the shown texts and newerExists_ stay as they were and an automatic dialog
  // stays open.
  if (reply.status != web::VersionReply::Status::kAnswered) return;
  const auto announcement = web::ParseVersionReply(reply.text);
  if (!announcement) return;
  SetText(kLatestVersionText, announcement->version);
  SetText(kLatestDateText, announcement->date);
  VersionNumber latest, own;
  latest.Parse(announcement->version);
  own.Parse(kProgramVersionText);
  // The comparison is strict, so an equal version does not count as newer.
  newerExists_ = latest.Code() > own.Code();
  ShowControl(kNewerPicture, newerExists_);
  if (automatic_ && !newerExists_) CloseWindow(kIdCancel);
}

void TNewVersionDlg::PeriodChanged() {
  gCheckPeriodicity = SelectedIndex(kPeriodList);
  const std::string next = NextCheckDate(gCheckPeriodicity, Today());
  // For "never" the stored date is kept, yet the text goes blank because CheckDateText tests the
  // period first.
  if (!next.empty()) gCheckingDate = next;
  SetText(kNextCheckText, CheckDateText(gCheckPeriodicity, gCheckingDate));
}

TNewVersionDlg* OpenNewVersionDialog(QWidget* parent, bool automatic) {
  // The caller must not delete the dialog, and the returned pointer is invalid once it has closed,
  // which an automatic one may do without the user.
  auto* dialog = new TNewVersionDlg(parent, automatic);
  dialog->SetDeleteOnClose();
  dialog->Create();
  return dialog;
}

}  // namespace zefa::ui
