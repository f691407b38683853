#pragma once
// The program's uniform random generator and the Gaussian values, directions and points in
// simple shapes drawn from it. The generator is xoshiro256** (period 2^256 - 1), seeded once
// per run and never reseeded, so a seed gives the same draws at any length. Each thread has
// its own generator. A parallel run gives each worker its own stream (the run's seed jumped
// on by 2^128 draws per worker index, so the streams never overlap), or cuts its events into
// blocks, each drawn from the stream of its block index (SeedRandomBlock), so that the run
// does not depend on which worker follows which block.
// Gaussian values are the sum of twelve uniforms minus six; normal values (RandomNormal)
// come from the polar method.

#include <cstdint>

namespace zefa {

// Seeds the calling thread's generator: the state from the seed, then `stream` jumps of
// 2^128 draws. A thread never seeded starts as if seeded with 13.
void SeedRandom(std::uint64_t seed, unsigned stream = 0);
// Seeds the calling thread's generator for block `block` of a run of seed `seed`: the state
// from SplitMix64 started at SplitMix64(seed) + block, as SeedRandom seeds from one value, so
// that every block starts at its own, unrelated point of the period (two blocks of a run share
// no SplitMix64 input; two streams meet within 2^64 draws with a probability of about 2^-191).
void SeedRandomBlock(std::uint64_t seed, std::uint64_t block);
// Seed = seconds of the day from the system clock plus its hundredths.
void SeedRandomFromClock();
// 64 random bits from the calling thread's generator (the seed of a parallel run).
std::uint64_t RandomBits();
// Draws since the calling thread's generator was last seeded.
std::uint64_t RandomDrawCount();

// Uniform value in (0, 1).
double Random();

// mean + sigma x (sum of 12 uniforms - 6); the mean when sigma <= 0.
double RandomGauss(double mean, double sigma);
// Standard normal value by the polar method: a pair of values from about 2.5 uniforms on
// average; the pair's second value is given by the next call while the generator has not
// moved (or been seeded) since, so a seed repeats the values.
double RandomNormal();
// mean + sigma x RandomNormal(); the mean when sigma <= 0.
double RandomNormal(double mean, double sigma);
// Two-sided normal value: above the mean with probability
// |sigmaAbove| / (|sigmaBelow| + |sigmaAbove|), each side with its own width.
double RandomSplitGauss(double mean, double sigmaBelow, double sigmaAbove);
// The same from RandomNormal.
double RandomSplitNormal(double mean, double sigmaBelow, double sigmaAbove);
// Normal value within mean +- |limit|; a limit of at most 0.1 sigma is taken as 1 sigma.
double RandomTruncatedGauss(double mean, double sigma, double limit);

// Polar angle (rad) of an isotropic direction.
double RandomPolarAngle();
// Azimuth (rad), uniform in 0..2 pi.
double RandomAzimuth();

// Kinds of the point generators: 1 uniform inside, 2 on the surface blurred by
// a Gaussian of width sigma, any other on the surface.
// Point (x, y, z) in or on a sphere of `radius`; returns its distance from the centre.
double RandomPointInSphere(int kind, double radius, double& x, double& y, double& z, double sigma);
// Point (x, y) in or on a circle of `radius`; returns its distance from the centre.
double RandomPointInDisc(int kind, double radius, double& x, double& y, double sigma);
// Point in (kind 1) or on the border of (kinds 0 and 2) the rectangle with
// corners x1..x2, y1..y2; kind 2 blurs x and y by sigmaX and sigmaY. Other kinds give (0, 0).
// A zero-width side is widened to 0.1.
void RandomPointInRectangle(int kind, double x1, double x2, double y1, double y2, double& x,
                            double& y, double sigmaX, double sigmaY);

}  // namespace zefa
