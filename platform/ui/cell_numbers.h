#pragma once
// Numbers in the cells of the settings dialogs: printed with a printf format
// and tidied (TrimNumberText), read as C reads them (a text that does not
// start with a number reads 0); a whole number in scientific notation reads
// whole ("1e3" is 1000).

#include <string>

namespace zefa::ui {

std::string TidyNumber(const char* format, double value);
std::string TidyNumber(const char* format, int value);
double CellDouble(const std::string& text);
int CellInt(const std::string& text);

}  // namespace zefa::ui
