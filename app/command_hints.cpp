/*
 * Searches the menu table, then the toolbar table; an entry without a hint is passed over, so a
 * later one can supply it.
 */
#include "app/command_hints.h"

#include "app/menu_table.h"
#include "app/toolbar_table.h"

namespace zefa {

const char* CommandHint(int id) {
  if (id == 0) return nullptr;
  for (const MenuEntry& entry : MainMenuTable())
    if (entry.id == id && entry.hint) return entry.hint;
  for (const ToolbarEntry& entry : ToolbarTable())
    if (entry.id == id && entry.hint) return entry.hint;
  return nullptr;
}

}  // namespace zefa
