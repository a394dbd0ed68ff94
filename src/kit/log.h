// Message boxes and the kit log (stderr; there is no log file).
#pragma once

// What a message box shows beside its text.
enum KitMessageBoxKind : int {
    KIT_MESSAGE_BOX_PLAIN = 0,  // no icon
    KIT_MESSAGE_BOX_ERROR = 1,  // the error icon
};

// Shows a modal message box through the video back end when it has a
// display, on stderr otherwise.
void ShowMessageBox(const char* text, const char* caption, KitMessageBoxKind kind);

// printf-style line on stderr.
void KitLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
