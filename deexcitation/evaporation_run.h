#pragma once
// ManagementAbrationAblation: one complete de-excitation run. The constructor
// creates the initial nuclei, processes every nucleus with AbraAbla::Run,
// parents before daughters (falling key Z*1000 + N), adds up the totals and
// writes the requested result files; afterwards the run is a lookup table of
// residue cross sections by nucleus.
// A full abrasion-ablation run (mode 0 without FAST) runs on gNucleusWorkers
// workers: the daughters a run may create are made beforehand, a nucleus runs
// once all its parents are done, and the calling thread takes the results in
// the order above, so the run is the one-thread run bit for bit.
// Modes: 0 abrasion-ablation of gProjectile on the target's first component,
// 1 one nucleus at a given excitation (the fusion compound with CS -1, the
// prefragment population with CS -776), 3 the nuclei of the initial file
// gPaths[kEvaporationSettingsFilePath].

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "deexcitation/abra_abla.h"

namespace zefa {

enum EvaporationRunMode : int { kRunAbrasionAblation = 0, kRunOneNucleus = 1, kRunInitialFile = 3 };

// The initial cross section that asks mode 1 for the fusion compound.
inline constexpr double kFusionCompoundCS = -1;
// The initial cross section that asks mode 1 for the prefragment population.
inline constexpr double kPrefragmentCS = -776;

// Which result files a run writes; an empty name takes the default name.
struct EvaporationFiles {
  bool zcs = false, zpd = false, zfcs = false;
  std::string zcsName, zpdName, zfcsName;
};

// What the run keeps of its watched nucleus: copies of its populations
// (channels 0..9) and thresholds, taken during its cascade step.
struct WatchedNucleus {
  Celement nucleus;
  double threshold = 0;          // lowest decay threshold, MeV
  double separation = 0;         // lowest separation energy + 0.0001, MeV
  double fissionBarrier = 0;     // MeV
  bool stepDone = false;
  std::array<Population, kChannelBreakup + 1> incoming;
  std::array<Population, kChannelBreakup + 1> daughterBefore;  // over the parent's excitation
  std::array<Population, kChannelBreakup + 1> daughterAfter;   // over the daughter's excitation
  std::array<Population, kChannelBreakup + 1> particleSpectrum;  // over the particle's kinetic energy
  Population breakup, init, sum, sumInit, rest;
};

class EvaporationResultFiles;

// Set while batch, fit and Monte Carlo runs execute: no dialog is shown then.
inline uint8_t gUnattendedRun = 0;

class ManagementAbrationAblation {
 public:
  // parentWindow: progress on the status line and Escape polled. lowestKey:
  // nuclei below it, and those with N below its N part, are dropped.
  ManagementAbrationAblation(bool parentWindow, const Celement& nucleus, int L, int mode, bool deleteAfterProcessing,
                             int lastZ, const EvaporationFiles& files, double Ex_L, double Ex_H, double CS,
                             int defaultShape, const Celement* watched, int lowestKey);
  ~ManagementAbrationAblation();
  ManagementAbrationAblation(const ManagementAbrationAblation&) = delete;
  ManagementAbrationAblation& operator=(const ManagementAbrationAblation&) = delete;

  bool AddInitial(int Z, int N, double Ex_L, double Ex_H, double CS, int shape);
  // Cursor on (Z, N) when found; else added as AddInitial (Z, N, 0, 0, 0, -1) with create.
  bool Find(int Z, int N, bool create);
  // The daughter (Z, N) a running nucleus hands a channel to, made as Find
  // with create does; null when it may not exist. Leaves the cursor alone while
  // workers run.
  AbraAbla* Daughter(int Z, int N);
  AbraAbla* Cursor() const { return cursor_; }
  // CS rest of (Z, A - Z), 0 when absent.
  double GetCrossSection(int A, int Z) const;
  int GetCount() const { return processedCount_; }
  // Nuclei in processing order (falling key); Next gives null at the end.
  AbraAbla* First();
  AbraAbla* Next();
  // Largest CS rest, cursor on that nucleus; in mode 1 also the mean numbers of
  // evaporated nucleons and neutrons.
  double FindMaxResidue();
  double FirstInitialCrossSection() const;
  bool IsReaction(int Ap, int Zp, int At, int Zt) const;
  void Remove(AbraAbla* nucleus);
  AbraAbla* NextToProcess();

  int Mode() const { return mode_; }
  int LastZ() const { return lastZ_; }
  int Size() const { return static_cast<int>(nuclei_.size()); }
  const Celement& Nucleus() const { return nucleus_; }
  // The projectile and the target's first component at construction.
  const Celement& Projectile() const { return projectile_; }
  const Celement& Target() const { return target_; }
  int DefaultShape() const { return defaultShape_; }
  bool IsWatched(const Celement& nucleus) const;
  WatchedNucleus* Watched() { return watched_ ? &*watched_ : nullptr; }

  // Cut-offs of mode 1 with few points (limit value in mb, 0 when off).
  double limitValue = 0;
  std::array<int, 4> cutCounts{};
  // Totals, mb.
  double totalRest = 0, totalLost = 0, totalInit = 0, totalInitBelowThreshold = 0;
  ChannelValues totalToDaughter{};
  ChannelValues totalBelowThreshold{};
  double meanEvaporated = 0, meanEvaporatedNeutrons = 0;

 private:
  void CreateInitialNuclei(double Ex_L, double Ex_H, double CS, int L);
  void ReadInitialFile();
  void CreatePrefragments();
  void ProcessAll(EvaporationResultFiles& files);
  // ProcessAll's run on `workers` threads (evaporation_run_workers.cpp).
  void ProcessOnWorkers(EvaporationResultFiles& files, int workers);
  // Nuclei below the lowest key or Z are removed without running.
  bool RemovedUnrun(const AbraAbla& a) const;
  // Takes a nucleus's results into the totals and files, in processing order.
  void TakeResults(AbraAbla& a, EvaporationResultFiles& files, int& statusCounter, bool fast);
  // Adds a nucleus at the tail without the admission rules.
  AbraAbla* Append(int Z, int N, int L, double Ex_L, double Ex_H, double CS, int shape);

  Celement nucleus_;
  Celement projectile_;
  Celement target_;
  int mode_;
  bool deleteAfterProcessing_;
  int lastZ_;
  int lowestKey_;
  int defaultShape_;
  bool parentWindow_;
  std::optional<WatchedNucleus> watched_;
  std::map<int, std::unique_ptr<AbraAbla>> nuclei_;  // by key
  AbraAbla* cursor_ = nullptr;
  bool onWorkers_ = false;
  int processedCount_ = 1;
  int lastProcessedKey_ = 1 << 30;
};

}  // namespace zefa
