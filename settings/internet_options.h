#pragma once
// The web sources the program uses ("Internet" of the options file; the check
// date and periodicity are in calendar_date.h).

namespace zefa {

inline int gWebSiteChoice = 0;       // "ZEFA web-site": source of the help documents
inline int gVersionSiteChoice = 0;   // "ZEFA version web-site": source asked for the newest version
inline int gDownloadSiteChoice = 0;  // "ZEFA ftp-site": download source

}  // namespace zefa
