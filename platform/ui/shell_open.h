#pragma once
// Documents and web pages opened with the desktop's handler. Two kinds of
// target open: http(s) addresses made of a configured base address and a
// relative part that stays below it, and files inside the program's own
// directories (the program directory and the work directory). Help opens the
// documentation site's pages; without its base address the user is told that
// no documentation is installed. Every refusal and failure is told to the user.

#include <QUrl>
#include <functional>
#include <string_view>

namespace zefa::ui {

// The address base + relative. base is an http or https address without query
// or fragment; relative is a path below it with an optional query ("?...") and
// fragment ("#..."), '\' read as '/' and one leading '/' ignored. Characters
// that cannot stand in an address are percent-encoded; %XX escapes are kept.
// Refused (an empty QUrl) when the base is not such an address or the
// relative path names a scheme or a host (a ':' or a leading "//") or holds a
// ".." element, also when percent-encoded.
QUrl WebAddress(std::string_view base, std::string_view relative);

// The file's address when its canonical path lies inside the program
// directory or the work directory; an empty QUrl otherwise, and for a file
// that does not exist.
QUrl ProgramFileAddress(std::string_view path);

// Open WebAddress(base, relative), or ProgramFileAddress(path), with the
// desktop's handler; false when refused or when the handler fails.
bool OpenWebPage(std::string_view base, std::string_view relative);
bool OpenProgramFile(std::string_view path);

// A new mail message to a plain address (name@host, no query) with the
// subject; false (the user told) when the address is not such or the handler fails.
QUrl MailAddress(std::string_view mailbox, std::string_view subject);
bool OpenMailMessage(std::string_view mailbox, std::string_view subject);

// The documentation page at the relative path below the documentation base
// address of the program settings (gDocumentationBase).
bool OpenHelpDocument(std::string_view relative);
// The help topic of a context id: the documentation's help page
// kHelpTopicsDocument at the anchor "context-<id>"; context 0 is its top.
inline constexpr std::string_view kHelpTopicsDocument = "help/index.html";
bool OpenHelpContext(int context);

// The desktop's handler (QDesktopServices::openUrl); tests install one that
// records the addresses. Returns the handler it replaces.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener InstallUrlOpener(UrlOpener opener);

}  // namespace zefa::ui
