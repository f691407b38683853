/*
 * Turns a solenoid block into a set-up with one active coil by overwriting the defaults of
 * NewTwinsolModel, and forms a file name from a time.
 */
#include "tools/setup/twinsol_hand_over.h"

#include "beamline/solenoid_block.h"
#include "foundation/text_format.h"
#include "tools/setup/twinsol_file.h"

namespace zefa {

G_twinsol TwinsolFromSolenoidBlock(BLOCK_Sol& block, const Celement& fragment, double energy) {
  G_twinsol model = NewTwinsolModel();
  // With Z = 20 and a charge change of 1 the ion gets Q = 19.
  const int q = fragment.GetZ() - block.ChargeChange();
  model.ion.Assign(Cproj(fragment.GetZ(), fragment.GetN(), q, energy, 1.0, kEnA));
  model.coils[0].Assign(block);
  model.coils[0].enabled = true;
  model.coils[0].polarity = block.direction;
  model.coils[1].enabled = model.coils[2].enabled = false;
  model.absorberOn = false;
  // This must follow the coil's assignment, because the length is read from the copied coil.
  model.maxDistance = model.coils[0].TotalLength();
  model.step = 0.002;
  model.beam = block.EntranceSizes();
  model.rayStart = block.EntranceCentre();
  model.UpdateOffsets();
  return model;
}

std::string SolenoidBlockFileName(const std::tm& time) {
  // std::tm counts years from 1900 and months from 0; month and day are not padded, as in
  // "SolBlock_2024-3-5_09-07.twnsl".
  return Format("SolBlock_%d-%d-%d_%02d-%02d.twnsl", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                time.tm_hour, time.tm_min);
}

}  // namespace zefa
