#include "stage/shots/beams.h"

BeamSlot Beams[BEAM_COUNT];

void ClearBeams()
{
    for (BeamSlot& beam : Beams) beam.active = 0;
}

// Interim until the beam routines land: the list is always full.
int32_t RegisterBeam(int32_t, float, float, float, int32_t)
{
    return -1;
}
void BeamImpact(int32_t) {}
