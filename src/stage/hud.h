// The stage's head-up display: the heroine's gauge, the rival's gauge in
// bars of 3000 hit points, the score, the heat readout, the hyper dial and
// stock, the frame rate, the lock-on label and the combo figure. It turns
// translucent while the heroine is near the top of the field.
#pragma once

// The pulses of the stock figure, the lock-on label and the combo figure.
// They start at 0, are never reset (they run on across stages) and step
// only in frames drawn with the pause menu closed. They are drawing state,
// not game state: live slow motion draws half the frames playback draws.
struct HudStateData {
    double stockPhase = 0;  // + 0.1 a frame while the stock figure shows
    double lockPhase = 0;   // + 0.1 a frame
    float comboPhase = 0;   // + 0.15 a frame while the combo figure shows
};

extern HudStateData HudState;

// Called by the stage draw in every phase but 9 to 11 and 13 to 15, also
// while the pause menu is open.
void DrawHud();
