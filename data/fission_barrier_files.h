#pragma once
// The installation's fission-barrier tables ("Z A inner outer" lines, 0 for an
// absent barrier) made from the published barrier files.

#include <string>
#include <vector>

#include "data/evaluated_tables.h"

namespace zefa::data {

struct BarrierRow {
  int Z = 0, A = 0;
  double inner = 0, outer = 0;  // MeV, 0 when absent
};

// Readers of the barrier sources; a line with a barrier that is not a finite
// number below 1000 MeV in size is a problem.
// RIPL-4 recommended empirical barriers: Z A symbol Syma Va dVa hwa dwa [Symb Vb ...].
std::vector<BarrierRow> ReadEmpiricalBarriers(const std::string& text, SourceProblems* problems = nullptr);
// ETFSI barriers (Mamdouh et al. 2001): Z A c1 h1 alpha1 B1 c2 h2 alpha2 B2 label.
std::vector<BarrierRow> ReadEtfsiBarriers(const std::string& text, SourceProblems* problems = nullptr);
// HFB BSkG3 barriers: Z N A, then height and three deformations of the inner,
// two outer barriers and two isomers; the outer barrier is the higher of the two.
std::vector<BarrierRow> ReadBskg3Barriers(const std::string& text, SourceProblems* problems = nullptr);

// The table text: the comment lines (each prefixed "# ") and one line a nucleus.
std::string MakeBarrierTable(const std::vector<std::string>& comments, const std::vector<BarrierRow>& rows);

}  // namespace zefa::data
