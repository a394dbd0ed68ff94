/*
 * Reads a saved file whole and, when that fails, tells a file that exists but is unreadable from
 * other failures.
 */
#include "shell/saved_file.h"

#include "kit/kit.h"

bool ReadSavedFile(const char* name, std::vector<uint8_t>& bytes, bool& keep)
{
    KitOpenStatus status = KitOpenStatus::Ok;
    keep = false;
    if (KitReadFile(name, bytes, &status)) return true;
    if (status == KitOpenStatus::Unreadable) {
        keep = true;
        KitLog("%s cannot be read: this run plays on the defaults and never saves over it", name);
    }
    return false;
}
