#pragma once
// The implant list file of the radiation residue calculator: one row per
// implanted nucleus with Z, N and its implantation rate (atoms per second),
// columns separated by blanks, commas or tabs, lines starting with "!" or ";"
// are comments and text after the three values is ignored.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zefa {

class Radiation;

struct ImplantRow {
  int Z = 0;
  int N = 0;
  double rate = 0;
};

// The rows counted by the last reading or writing of the list, and their total rate.
inline int gImplantListRows = 0;
inline double gImplantListTotalRate = 0;

// The row of a line: none for comments and for rows whose Z or N cannot be
// read, Z outside 1..200, N outside 0..200, or a rate missing, not finite or not above 0.
std::optional<ImplantRow> ParseImplantRow(std::string_view line);
std::vector<ImplantRow> ParseImplantList(std::string_view text);

// The rows of the list file; none when it cannot be read.
std::optional<std::vector<ImplantRow>> ReadImplantRows(const std::string& path);
// Counts the rows of the file and sets gImplantListTotalRate to their sum;
// -1 with the message (its name, caption "File open error!") when it cannot be
// read or the sum is not finite.
int ReadImplantList(const std::string& path);

// The list file named by the path table (made absolute against the "files"
// folder); empty when no list is chosen.
std::string ImplantListPath();

// The list of the nuclides of the model whose rate (indexed like the model)
// is positive, in model index order; sets gImplantListRows and gImplantListTotalRate.
std::string ImplantListText(const Radiation& model, std::span<const double> rates);

}  // namespace zefa
