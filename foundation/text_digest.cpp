#include "foundation/text_digest.h"

#include <cstdio>
#include <cstring>

namespace zefa {

namespace {

constexpr std::uint64_t kDigestPrime = 0x100000001b3ULL;

std::uint64_t Mix(std::uint64_t state, std::uint64_t word) {
  state = (state ^ word) * kDigestPrime;
  return state ^ (state >> 32);
}

}  // namespace

// Eight bytes at a time, then the rest one by one; the length ends each text,
// so that texts split differently give different digests.
void TextDigest::Add(std::string_view bytes) {
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    state_ = Mix(state_, word);
  }
  for (; i < bytes.size(); ++i) state_ = Mix(state_, static_cast<unsigned char>(bytes[i]));
  state_ = Mix(state_, bytes.size());
}

std::string TextDigest::Hex() const {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state_));
  return text;
}

}  // namespace zefa
