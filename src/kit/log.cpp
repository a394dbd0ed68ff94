// Message boxes and the kit log.
#include "kit/log.h"

#include <cstdarg>
#include <cstdio>

#include "kit/context.h"

// Null text or caption becomes an empty string, since printing null through %s is undefined.
void ShowMessageBox(const char* text, const char* caption, KitMessageBoxKind kind)
{
    KitContext& kit = Kit();
    if (kit.video) {
        kit.video->ShowMessageBox(text ? text : "", caption ? caption : "", kind);
    } else {
        fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    }
}

void KitLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    // The newline is added here, so a format need not end with one.
    fputc('\n', stderr);
}
