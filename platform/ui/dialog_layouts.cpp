/*
 * Keeps one process-wide map from resource id to layout, filled from the built-in list on first
 * use and then extended or searched.
 */
#include "platform/ui/dialog_layouts.h"

#include <map>

namespace zefa::ui {

namespace {
std::map<int, DialogLayout>& Registered() {
  static std::map<int, DialogLayout> layouts = [] {
    std::map<int, DialogLayout> byId;
    // emplace keeps the first of two built-in layouts with the same id, whereas a later
    // registration overwrites.
    for (const DialogLayout& layout : ProgramDialogLayouts()) byId.emplace(layout.resourceId, layout);
    return byId;
  }();
  return layouts;
}
}  // namespace

void RegisterDialogLayouts(const std::vector<DialogLayout>& layouts) {
  for (const DialogLayout& layout : layouts) Registered().insert_or_assign(layout.resourceId, layout);
}

const DialogLayout* FindDialogLayout(int resourceId) {
  const auto& layouts = Registered();
  const auto it = layouts.find(resourceId);
  return it == layouts.end() ? nullptr : &it->second;
}

}  // namespace zefa::ui
