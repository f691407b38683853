/*
 * Relays the user channel's answer and plays a sound only when it is yes.
 */
#include "foundation/escape_poll.h"

#include "foundation/sounds.h"
#include "platform/system/user_channel.h"

namespace zefa {

bool EscapePressed() {
  if (!User().EscapePressed()) return false;
  PlaySoundFile("break.wav");
  return true;
}

}  // namespace zefa
