#pragma once
// The web sources the program uses ("Internet" of the options file; the check
// date and periodicity are in calendar_date.h) and the documentation site.

#include <array>
#include <string>

namespace zefa {

inline int gWebSiteChoice = 0;       // "ZEFA web-site": source of the help documents
inline int gVersionSiteChoice = 0;   // "ZEFA version web-site": source asked for the newest version
inline int gDownloadSiteChoice = 0;  // "ZEFA ftp-site": download source

// Base address of the documentation site that Help buttons join their document
// paths to: "Base" of [Documentation] in the program settings file, read but
// never written. Empty: no documentation is installed.
inline std::string gDocumentationBase;

// Base addresses of the outside pages of nuclear data that the per-nucleus
// report opens: [Outside pages] of the program settings file, read but never
// written. Empty: the page is not configured.
inline std::string gNuclideChartBase;   // "Nuclide chart": the chart around a nucleus
inline std::string gElementCardBase;    // "Element card": the nuclides of an element
inline std::string gNuclideDataBase;    // "Nuclide data": the data of a nucleus
inline std::string gIsotopeTableBase;   // "Isotope table": the decay data of a nucleus
inline std::string gEncyclopediaBase;   // "Encyclopedia": the article on an element, by name
inline std::string gReactionKnowledgeBase;  // "Reaction knowledge base": the fusion dialog's partner site
inline std::string gDiscoveryAbstractsBase;  // "Isotope discovery": the discovery abstracts by nucleus
inline std::string gHfbMassTablesBase;       // "HFB mass tables": the outside HFB mass tables
inline std::string gAtomicSpectraBase;  // "Atomic spectra": the ionization-energy page of the ion mass calculator

// The authors' mail address: "Contact" of [Documentation]; empty: not set.
inline std::string gContactAddress;

// The pages the setup panel's slideshow pictures open: "Picture 1" .. "Picture
// 14" of [Slideshow] in the program settings file, read but never written.
// Empty: a click on the picture does nothing.
inline std::array<std::string, 14> gSlideshowAddresses;

}  // namespace zefa
