#pragma once
// Heavy-ion stopping scaled from helium stopping (F. Hubert, R. Bimbot, H. Gauvin, At. Data
// Nucl. Data Tables 46 (1990) 1) and the reference ranges of the range tables.

namespace zefa {

// Stopping power of ion (Z_ion, M_ion u) of energy E (MeV/u) in element (Z_t, M_t u), MeV per
// mg/cm2 of the whole ion: helium stopping times the squared ratio of the heavy-ion and helium
// effective charges between 2.5 and 500 MeV/u; below 2.5 MeV/u it joins the ZBL stopping
// (reached at 1 MeV/u), above 500 MeV/u the Bethe stopping of dedx (reached at 1000 MeV/u).
// Nuclear stopping included. meanExcitation (eV) replaces the element's value in the Bethe
// parts when positive. 0 for E <= 0 or Z < 1.
double HubertStopping(int zIon, double mIon, int zTarget, double mTarget, double energy, bool gas,
                      double meanExcitation = 0.0);

// Effective charge of ion Z_ion of energy E (MeV/u, fitted 2.5-500) in element Z_t on which
// HubertStopping scales the helium stopping: Z_ion (1 - x1 exp(-x2 E^x3 Z_ion^-x4)), with the
// coefficient sets of beryllium and carbon targets and one depending on Z_t for all others.
double HeavyIonEffectiveCharge(int zIon, int zTarget, double energy);

// Mass number of the reference ion of element Z (1..200) whose ranges the range tables hold;
// 0 for Z outside 1..200.
int GetRangeBinMass(int z);

// Range (mg/cm2) at 2.5 MeV/u of the reference ion of Z_ion (clamped into 1..200) in the pure
// condensed element Z_t (clamped into 1..103), from HubertStopping.
double GetRangeBinR(int zIon, int zTarget);

}  // namespace zefa
