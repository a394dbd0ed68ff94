/*
 * Numbers objects from 1 in one sequence shared by all tables.
 */
#include "kit/objects.h"

uint32_t KitNextObjectId()
{
    static uint32_t next = 0;
    return ++next;
}
