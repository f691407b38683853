#pragma once
// The web sources the program uses ("Internet" of the options file; the check
// date and periodicity are in calendar_date.h) and the documentation site.

#include <string>

namespace zefa {

inline int gWebSiteChoice = 0;       // "ZEFA web-site": source of the help documents
inline int gVersionSiteChoice = 0;   // "ZEFA version web-site": source asked for the newest version
inline int gDownloadSiteChoice = 0;  // "ZEFA ftp-site": download source

// Base address of the documentation site that Help buttons join their document
// paths to: "Base" of [Documentation] in the program settings file, read but
// never written. Empty: no documentation is installed.
inline std::string gDocumentationBase;

}  // namespace zefa
