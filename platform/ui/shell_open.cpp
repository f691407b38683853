/*
 * Builds addresses from text and hands those that pass the checks to the desktop's handler.
 * WebAddress, ProgramFileAddress and MailAddress do the checking without opening anything and
 * report a refusal as an empty QUrl. Open turns that empty result into a message to the user, and
 * otherwise calls the one shared opener. The help functions build a relative path and go the same
 * way through OpenWebPage.
 */
#include "platform/ui/shell_open.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/system/user_channel.h"
#include "settings/internet_options.h"
#include "settings/program_paths.h"

namespace zefa::ui {

namespace {

namespace fs = std::filesystem;

// The shared handler is a function-local static made on first use; returning a reference lets
// InstallUrlOpener swap it in place.
UrlOpener& Opener() {
  static UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return opener;
}

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

bool IsWebBase(const QUrl& base) {
  return base.isValid() && (base.scheme() == "http" || base.scheme() == "https") && !base.host().isEmpty() &&
         !base.hasQuery() && !base.hasFragment();
}

// True when the path (already without its query and fragment) stays below
// the base: no scheme, no host, no ".." element, however it is escaped.
bool StaysBelowBase(const QString& path) {
  // Decoding comes first, so that "%2e%2e/x" is tested as "../x"; replacing backslashes after it
  // also catches an escaped one.
  QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
  decoded.replace('\\', '/');
  if (decoded.startsWith('/') || decoded.contains(':')) return false;
  for (const QString& element : decoded.split('/'))
    if (element == "..") return false;
  return true;
}

// The canonical path, empty when the file does not exist or the path is empty.
fs::path Canonical(std::string_view path) {
  // With the error code, a missing file gives an empty path instead of an exception.
  std::error_code error;
  fs::path canonical = path.empty() ? fs::path() : fs::canonical(fs::path(path), error);
  return error ? fs::path() : canonical;
}

bool IsInside(const fs::path& file, const fs::path& folder) {
  // Without this test an empty folder would end the comparison at once, and every non-empty file
  // path would count as inside.
  if (folder.empty()) return false;
  // Whole path elements are compared, so /opt/app2 is not inside /opt/app, and a folder is not
  // inside itself.
  auto [folderEnd, fileRest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return folderEnd == folder.end() && fileRest != file.end();
}

void TellUser(const std::string& text, const std::string& caption, unsigned icon) {
  User().MessageBox(text, caption, mb::kOk | icon);
}

// Opens the address, or tells the user why nothing opens: what names the target.
bool Open(const QUrl& url, const std::string& what) {
  if (url.isEmpty()) {
    TellUser(what + "\nis not an address or file this program opens.", "Error!", mb::kIconError);
    return false;
  }
  if (Opener()(url)) return true;
  TellUser("No program of the desktop could open\n" + url.toString().toStdString(), "Error!", mb::kIconError);
  return false;
}

}  // namespace

QUrl WebAddress(std::string_view base, std::string_view relative) {
  QUrl url(FromUtf8(base), QUrl::StrictMode);
  if (!IsWebBase(url)) return {};
  QString path = FromUtf8(relative).replace('\\', '/');
  // The fragment is cut off before the query, since a '?' after the '#' belongs to the fragment:
  // "a/b?x=1#top" gives the path "a/b", the query "x=1" and the fragment "top".
  const qsizetype hash = path.indexOf('#');
  const QString fragment = hash < 0 ? QString() : path.mid(hash + 1);
  path.truncate(hash < 0 ? path.size() : hash);
  const qsizetype question = path.indexOf('?');
  const QString query = question < 0 ? QString() : path.mid(question + 1);
  path.truncate(question < 0 ? path.size() : question);
  // Only one slash goes: "//host/x" keeps its second one and is refused by the next check.
  if (path.startsWith('/')) path.remove(0, 1);
  if (!StaysBelowBase(path)) return {};

  QString basePath = url.path(QUrl::FullyEncoded);
  // The base path "/docs" with "a/b" gives "/docs/a/b"; without the added slash they would run
  // together as "/docsa/b".
  if (!basePath.endsWith('/')) basePath += '/';
  url.setPath(basePath + path, QUrl::TolerantMode);
  if (question >= 0) url.setQuery(query, QUrl::TolerantMode);
  if (hash >= 0) url.setFragment(fragment, QUrl::TolerantMode);
  return url.isValid() ? url : QUrl();
}

QUrl ProgramFileAddress(std::string_view path) {
  const fs::path file = Canonical(path);
  if (file.empty()) return {};
  if (!IsInside(file, Canonical(gProgramDir)) && !IsInside(file, Canonical(gWorkDir))) return {};
  return QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

bool OpenWebPage(std::string_view base, std::string_view relative) {
  return Open(WebAddress(base, relative), "\"" + std::string(base) + "\" with \"" + std::string(relative) + "\"");
}

bool OpenProgramFile(std::string_view path) { return Open(ProgramFileAddress(path), "\"" + std::string(path) + "\""); }

QUrl MailAddress(std::string_view mailbox, std::string_view subject) {
  const QString box = FromUtf8(mailbox);
  // Neither '?' nor '&' matches, so the mailbox cannot bring a query of its own.
  static const QRegularExpression plain("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+$");
  if (!plain.match(box).hasMatch()) return {};
  QUrl url;
  url.setScheme("mailto");
  url.setPath(box);
  QUrlQuery query;
  query.addQueryItem("subject", FromUtf8(subject));
  url.setQuery(query);
  return url;
}

bool OpenMailMessage(std::string_view mailbox, std::string_view subject) {
  return Open(MailAddress(mailbox, subject), "\"" + std::string(mailbox) + "\"");
}

bool OpenHelpDocument(std::string_view relative) {
  if (gDocumentationBase.empty()) {
    TellUser(
        "No documentation is installed.\nIts web address can be set as \"Base\" in the [Documentation] "
        "section of the program settings file " +
            std::string(kSettingsFileName) + ".",
        "Help", mb::kIconInformation);
    return false;
  }
  return OpenWebPage(gDocumentationBase, relative);
}

bool OpenHelpContext(int context) {
  std::string relative(kHelpTopicsDocument);
  // Context 12 appends "#context-12", which WebAddress splits off again as the fragment.
  if (context != 0) relative += "#context-" + std::to_string(context);
  return OpenHelpDocument(relative);
}

UrlOpener InstallUrlOpener(UrlOpener opener) { return std::exchange(Opener(), std::move(opener)); }

}  // namespace zefa::ui
