// Placeholder until the lists, choosers, special and drawing are written:
// the lists are left empty and the other routines do nothing.
#include "rivals/stage7_special.h"

void SetActionListTilia1(ActorSlot*) {}
void SetActionListTilia2(ActorSlot*) {}
void SetActionListTilia3(ActorSlot*) {}
void TiliaChoose(int32_t, int32_t) {}
void TiliaSpecial(int32_t, int32_t) {}
void DrawTilia(int32_t) {}
