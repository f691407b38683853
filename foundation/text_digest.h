#pragma once
// A 64-bit digest of texts (multiply and fold, word by word): the same texts
// added in the same order give the same digest in every process on machines
// of one byte order; a change of any byte gives another one but by a chance
// of about 2^-64. Not for secrets.

#include <cstdint>
#include <string>
#include <string_view>

namespace zefa {

class TextDigest {
 public:
  void Add(std::string_view bytes);
  // Sixteen lower-case hexadecimal digits.
  std::string Hex() const;

 private:
  std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

}  // namespace zefa
