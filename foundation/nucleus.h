#pragma once
// Celement: one nucleus, ion or chemical element (Z, N, A = Z + N, charge state Q).

#include <array>
#include <string>

namespace zefa {

class Compound;

class Celement {
 public:
  explicit Celement(int Z = 0, int N = 0, int Q = 0, bool elementMode = false);
  Celement(const Celement& other);
  explicit Celement(const Compound& material);
  Celement& operator=(const Celement& other) { Assign(other); return *this; }
  virtual ~Celement() = default;

  // Setting
  void Set(int Z, int N, int Q);
  // Derives the atomic weight anew from Z (as the copy constructor does).
  void Assign(const Celement& other);
  // Every member as it stands, the atomic weight included.
  void CopyExactly(const Celement& other);
  void SetFromCompound(const Compound& material);
  void SetFromZNCode(int code);
  // Reads a nucleus text such as "238U", "238 U 92", "u" or "58ni28+"; the case of
  // the symbol is corrected in the text. False when the text names no element.
  bool Parse(std::string& text);
  // Stores the weight and derives N and A from it.
  void SetAtomicWeight(double weight);
  void SetQFromDouble(double q) { Q_ = static_cast<int>(q); }
  void SetMaterialFlag(bool elementMode) { elementMode_ = elementMode; }

  // Identity
  int GetZ() const { return Z_; }
  int GetN() const { return N_; }
  int GetA() const { return A_; }
  int GetQ() const { return Q_; }
  double GetZAsDouble() const { return Z_; }
  double GetNAsDouble() const { return N_; }
  double GetAAsDouble() const { return A_; }
  double GetQAsDouble() const { return Q_; }
  double GetAtomicWeight() const { return atomicWeight_; }
  bool GetElementMode() const { return elementMode_; }
  int GetParity() const { return parity_; }
  int GetZNCode() const { return Z_ * 1000 + N_; }
  const Celement& GetElement() const { return *this; }
  std::array<char, 2> GetSymbol() const { return symbol_; }

  bool IsEmpty() const { return Z_ == 0 && N_ == 0; }
  bool IsZOdd() const { return Z_ % 2 != 0; }
  bool IsNOdd() const { return N_ % 2 != 0; }
  bool IsZEven() const { return Z_ % 2 == 0; }
  bool IsNEven() const { return N_ % 2 == 0; }
  bool IsSameNucleus(const Celement& other) const { return Z_ == other.Z_ && A_ == other.A_; }
  bool Is(int A, int Z) const { return A_ == A && Z_ == Z; }
  bool IsSameIon(const Celement& other) const { return IsSameNucleus(other) && Q_ == other.Q_; }
  // The nucleus has the projectile's Z and A (the charge is not compared).
  bool IsSettingNucleus() const;

  // Masses
  double GetMassExcess(bool wantError = false) const;  // MeV
  double GetAtomicMass() const;                        // u
  double GetMassWithCharge(int q) const;               // u, q electrons removed
  double GetIonMass() const { return GetMassWithCharge(Q_); }
  double GetNuclearMass() const { return GetMassWithCharge(Z_); }

  // Display text. mode: tens > 0 plot markup; units 0 mass number and symbol,
  // 1 with the charge, 7 the symbol alone. keepBlank keeps the blank after a
  // one-letter symbol. tag: mechanism 0..11 appends "_" and its short name,
  // 100..111 its code in markup, 777 "[beam]".
  virtual std::string GetText(int mode = 0, bool keepBlank = false, int tag = -1) const;

 private:
  int Z_ = 0;
  int N_ = 0;
  int A_ = 0;
  int Q_ = 0;
  std::array<char, 2> symbol_{'n', ' '};
  double atomicWeight_ = 1;
  bool elementMode_ = false;
  int parity_ = 0;
};

}  // namespace zefa
