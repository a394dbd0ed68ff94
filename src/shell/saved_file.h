// Reading the files the game later saves over whole (system.dat,
// record.dat).
#pragma once

#include <cstdint>
#include <vector>

// Reads the file into `bytes`. False when it cannot be read; `keep` is then
// true for a file that exists all the same: it may still hold the player's
// data, so this run must never save over it (the log says so).
bool ReadSavedFile(const char* name, std::vector<uint8_t>& bytes, bool& keep);
