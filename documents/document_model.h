#pragma once
// What experiment documents reach through installed objects: the registry of
// calculated results (installed by the start-up stages) and the refresh of the
// views after the block line changed. Without them a document carries no
// calculations and nothing is refreshed.

#include <functional>
#include <memory>
#include <string>

namespace zefa {

class Ccalc;

class DocumentResults {
 public:
  virtual ~DocumentResults() = default;
  // Puts the registry in its standard order.
  virtual void Sort() = 0;
  virtual int Count() const = 0;
  virtual const Ccalc& At(int i) const = 0;
  // Empties the registry and sets gResultRateSum to 0.
  virtual void Clear() = 0;
  // Appends a result and adds its rate to gResultRateSum; false when the registry is full.
  virtual bool Add(std::unique_ptr<Ccalc> result) = 0;
};

// The key of the line of the calculations that holds the results' stamp
// (DocumentResultsStamp, result_stamp_text.h).
inline constexpr const char* kResultsStampKey = "Stamp";

struct DocumentModel {
  std::function<void()> resetAndRefreshAll;
  DocumentResults* results = nullptr;
  // The stamp the calculations of the last document read carry; empty when
  // they carry none.
  std::string resultsStamp;
  // The last document read holds results that cannot be judged: without a
  // stamp, or with one of another form (IsResultsStampOfAJudgedForm).
  bool unjudgedResults = false;
};

inline DocumentModel gDocumentModel;

}  // namespace zefa
