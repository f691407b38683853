#pragma once
// "Show Structure" of the database windows: the field list of a table written
// into the work folder and shown in a text window.

#include <string>

namespace zefa {
struct DBF;
}

namespace zefa::ui {

// Writes the listing of the table to fileName in the work folder and shows it;
// a listing that cannot be written is reported.
void ShowTableStructure(const DBF& table, const std::string& fileName);

}  // namespace zefa::ui
