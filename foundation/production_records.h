#pragma once
// Production records of the matter production blocks: P2calc, a fragment that
// reached a production block, and D2calc, a nucleus made there with the
// weighted mean cross section of its points. For now they hold what the
// registry and the production data read: identity, mechanism, cross section.

#include <memory>
#include <vector>

#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"

namespace zefa {

class P2calc : public Creglage {
 public:
  P2calc(const Creglage& setting, int mechanism) : Creglage(setting), mechanism(mechanism) {}

  int mechanism = kAbsent;
};

class D2calc : public Celement {
 public:
  explicit D2calc(const Celement& nucleus) : Celement(nucleus) {}

  double crossSection = 0;  // mb, weighted mean over the points
  double total = 0;         // sum of the point weights
};

// A list of records held by value: adding copies the record, clearing destroys the copies.
template <typename Record>
class ProductionRecordList {
 public:
  void Add(const Record& record) { records_.push_back(std::make_unique<Record>(record)); }
  void Clear() { records_.clear(); }
  int Count() const { return static_cast<int>(records_.size()); }
  const Record& At(int i) const { return *records_[i]; }

 protected:
  std::vector<std::unique_ptr<Record>> records_;
};

using P2calcArray = ProductionRecordList<P2calc>;

class D2calcArray : public ProductionRecordList<D2calc> {
 public:
  // The record of the nucleus (same Z and A); null when it has none.
  const D2calc* Find(const Celement& nucleus) const {
    for (const auto& record : records_)
      if (record->IsSameNucleus(nucleus)) return record.get();
    return nullptr;
  }
};

}  // namespace zefa
