/*
 * Keeps one generator per thread and derives every distribution and point from it. Draws pass
 * through RandomBits, which advances the state and counts the step; the seeding functions replace
 * the state through Reseed. RandomNormal keeps the second value of each pair and compares it with
 * these counters, so a value left from before a reseeding or another draw is not used. The number
 * of draws a function takes is part of its behaviour: changing it shifts all later values of the
 * same seed.
 */
#include "foundation/random.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>

#include "foundation/constants.h"

namespace zefa {

namespace {

// xoshiro256** with its state seeded by SplitMix64 (Blackman and Vigna).
struct Generator {
  std::array<std::uint64_t, 4> state{};
  std::uint64_t draws = 0;     // since the last seeding
  std::uint64_t seedings = 0;  // how often the thread's generator was seeded
};

constexpr std::uint64_t kDefaultSeed = 13;

// Advances x itself, so repeated calls on one variable give successive words.
constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Four successive SplitMix64 inputs differ and the mixing is one-to-one, so at most one word can
// be zero. An all-zero state would stay zero forever.
constexpr std::array<std::uint64_t, 4> StateFromSeed(std::uint64_t seed) {
  std::array<std::uint64_t, 4> state{};
  for (std::uint64_t& word : state) word = SplitMix64(seed);
  return state;
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t Next(std::array<std::uint64_t, 4>& s) {
  const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
  // The result and t need s[1] as it was before the mixing below, so both are computed first.
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 45);
  return result;
}

// Moves the state on by 2^128 draws.
void Jump(std::array<std::uint64_t, 4>& s) {
  // These words are the coefficients of the generator's jump polynomial. The states at the set
  // bits are combined by exclusive or while the generator steps 256 times; the steps call Next
  // directly and so do not count as draws.
  constexpr std::array<std::uint64_t, 4> kJump = {0x180ec6d33cfd0abaULL, 0xd5a61266f0c9392cULL,
                                                  0xa9582618e03fc9aaULL, 0x39abdc4529b1661cULL};
  std::array<std::uint64_t, 4> jumped{};
  for (const std::uint64_t word : kJump)
    for (int bit = 0; bit < 64; ++bit) {
      if (word & (std::uint64_t{1} << bit))
        for (int i = 0; i < 4; ++i) jumped[i] ^= s[i];
      Next(s);
    }
  s = jumped;
}

thread_local Generator gGenerator{StateFromSeed(kDefaultSeed)};

// Approximately standard normal, within -6..6.
double SumOfTwelveMinusSix() {
  // Twelve uniforms have mean 6 and variance 12 x 1/12 = 1, so subtracting 6 is enough to
  // standardise the sum.
  double sum = 0;
  for (int i = 0; i < 12; ++i) sum += Random();
  return sum - 6;
}

// The second value of the last polar pair and the generator's position after the pair.
struct SpareNormal {
  double value = 0;
  std::uint64_t seedings = 0;
  std::uint64_t draws = 0;
  bool held = false;
};
thread_local SpareNormal gSpareNormal;

// mean + the side's width x |normal|, the side drawn by the widths.
double SplitNormal(double mean, double sigmaBelow, double sigmaAbove, double (*normal)()) {
  const double below = std::abs(sigmaBelow);
  const double above = std::abs(sigmaAbove);
  // With both widths zero the mean is returned without a draw.
  if (below + above < 1e-90) return mean;
  // With widths 1 below and 3 above, the upper side is taken when Random() is at least 1/4, that
  // is in 3 of 4 cases.
  const double side = below <= (below + above) * Random() ? above : -below;
  return mean + side * std::abs(normal());
}

void Reseed(const std::array<std::uint64_t, 4>& state) {
  gGenerator.state = state;
  gGenerator.draws = 0;
  // The draw count restarts at 0 and can reach an old value again; the seeding count tells the two
  // positions apart.
  ++gGenerator.seedings;
}

}  // namespace

void SeedRandom(std::uint64_t seed, unsigned stream) {
  std::array<std::uint64_t, 4> state = StateFromSeed(seed);
  // Each jump costs 256 generator steps, so the time to seed grows with the stream index.
  for (unsigned i = 0; i < stream; ++i) Jump(state);
  Reseed(state);
}

void SeedRandomBlock(std::uint64_t seed, std::uint64_t block) {
  std::uint64_t x = seed;
  // The seed is scrambled before the block is added. With a plain sum, seed 5 block 1 and seed 6
  // block 0 would start alike.
  Reseed(StateFromSeed(SplitMix64(x) + block));
}

void SeedRandomFromClock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
  // At 10:00:05.37 local time the seed is 36005 + 37 = 36042. The clamp holds the hundredths in
  // 0..99 even if the conversion to time_t rounded up and left a negative remainder.
  SeedRandom(static_cast<std::uint64_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec +
                                        std::clamp<long long>(hundredths, 0, 99)));
}

std::uint64_t RandomBits() {
  ++gGenerator.draws;
  return Next(gGenerator.state);
}

std::uint64_t RandomDrawCount() { return gGenerator.draws; }

double Random() {
  // The upper 53 bits, centred in their interval: never 0 or 1.
  return (static_cast<double>(RandomBits() >> 11) + 0.5) * 0x1.0p-53;
}

double RandomGauss(double mean, double sigma) {
  if (sigma <= 0) return mean;
  return mean + sigma * SumOfTwelveMinusSix();
}

double RandomNormal() {
  // The spare is used only at the exact position where it was stored, and only once.
  if (gSpareNormal.held && gSpareNormal.seedings == gGenerator.seedings && gSpareNormal.draws == gGenerator.draws) {
    gSpareNormal.held = false;
    return gSpareNormal.value;
  }
  double u = 0, v = 0, s = 0;
  do {
    u = 2 * Random() - 1;
    v = 2 * Random() - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  const double f = std::sqrt(-2 * std::log(s) / s);
  // The counters are read after the loop, so they include the rejected pairs too.
  gSpareNormal = {v * f, gGenerator.seedings, gGenerator.draws, true};
  return u * f;
}

double RandomNormal(double mean, double sigma) { return sigma <= 0 ? mean : mean + sigma * RandomNormal(); }

double RandomSplitGauss(double mean, double sigmaBelow, double sigmaAbove) {
  return SplitNormal(mean, sigmaBelow, sigmaAbove, SumOfTwelveMinusSix);
}

double RandomSplitNormal(double mean, double sigmaBelow, double sigmaAbove) {
  return SplitNormal(mean, sigmaBelow, sigmaAbove, RandomNormal);
}

double RandomTruncatedGauss(double mean, double sigma, double limit) {
  const double s = std::abs(sigma);
  if (s == 0) return mean;  // every draw lies within any limit
  double bound = std::abs(limit);
  // With sigma 2 and limit 0.1 the bound becomes 2. Without this a very narrow window would make
  // the rejection loop below run very long.
  if (0.1 * s >= bound) bound = s;
  double t = 0;
  do {
    t = SumOfTwelveMinusSix();
  } while (std::abs(t) > bound / s);
  return mean + s * t;
}

// Equal steps of the cosine cover equal areas of the sphere, so the cosine is drawn uniformly, not
// the angle.
double RandomPolarAngle() { return std::acos(2 * Random() - 1); }

double RandomAzimuth() { return Random() * kTwoPi; }

double RandomPointInSphere(int kind, double radius, double& x, double& y, double& z, double sigma) {
  double r = radius;
  // Volume grows with the cube of the radius: a draw of 0.125 gives half the radius.
  if (kind == 1) r = radius * std::cbrt(Random());
  if (kind == 2) r = RandomGauss(radius, sigma);
  const double theta = RandomPolarAngle();
  const double phi = RandomAzimuth();
  x = std::sin(theta) * std::cos(phi) * r;
  y = std::sin(theta) * std::sin(phi) * r;
  z = r * std::cos(theta);
  return r;
}

double RandomPointInDisc(int kind, double radius, double& x, double& y, double sigma) {
  double r = radius;
  // Area grows with the square of the radius: a draw of 0.25 gives half the radius.
  if (kind == 1) r = radius * std::sqrt(Random());
  if (kind == 2) r = RandomGauss(radius, sigma);
  const double phi = RandomAzimuth();
  x = r * std::cos(phi);
  y = r * std::sin(phi);
  return r;
}

void RandomPointInRectangle(int kind, double x1, double x2, double y1, double y2, double& x,
                            double& y, double sigmaX, double sigmaY) {
  x = 0;
  y = 0;
  const double xMin = std::min(x1, x2);
  const double xMax = x1 == x2 ? xMin + 0.1 : std::max(x1, x2);
  const double yMin = std::min(y1, y2);
  const double yMax = y1 == y2 ? yMin + 0.1 : std::max(y1, y2);
  // Both uniforms are drawn before the kind is looked at, so an unknown kind moves the generator
  // on as well.
  const double u1 = Random();
  const double u2 = Random();
  if (kind == 1) {
    x = xMin + u1 * (xMax - xMin);
    y = yMin + u2 * (yMax - yMin);
    return;
  }
  if (kind != 0 && kind != 2) return;
  // u1 picks the edge and u2 the place along it: u1 = 0.6 gives 2, the edge at xMin. Each edge is
  // equally likely, whatever its length.
  switch (static_cast<int>(u1 * 4)) {
    case 0:
      x = xMin + u2 * (xMax - xMin);
      y = yMin;
      break;
    case 1:
      x = xMin + u2 * (xMax - xMin);
      y = yMax;
      break;
    case 2:
      x = xMin;
      y = yMin + u2 * (yMax - yMin);
      break;
    default:
      x = xMax;
      y = yMin + u2 * (yMax - yMin);
      break;
  }
  if (kind == 2) {
    x = RandomGauss(x, sigmaX);
    y = RandomGauss(y, sigmaY);
  }
}

}  // namespace zefa
