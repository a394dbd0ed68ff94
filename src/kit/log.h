// Message boxes and the kit log (stderr; there is no log file).
#pragma once

// Shows a modal message box through the video back end when it has a
// display, on stderr otherwise.
void ShowMessageBox(const char* text, const char* caption);

// printf-style line on stderr.
void KitLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
