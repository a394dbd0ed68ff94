// The weapon routines: one per weapon action state, called once per frame
// by UpdatePlayer while the heroine is in that state, with the bound
// buttons so that a routine can read its own weapon's button. One file per
// weapon family; the shared steps are in weapon_blocks.
#pragma once

#include <cstdint>

#include "stage/player.h"

// beam_rifle.cpp
void UpdateBeamRifle(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateBeamRifleHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateBeamRifleFollow(const int32_t boundButtons[ACTION_STATE_COUNT]);  // fired while dashing

// spread_beam.cpp
void UpdateSpread(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateSpreadHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateSpreadFollow(const int32_t boundButtons[ACTION_STATE_COUNT]);  // fired while dashing

// highmat.cpp
void UpdateHighmat(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateHighmatHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);

// hyper_rifle.cpp
void UpdateHyperRifle(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateHyperRifleHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateHyperRifleFollow(const int32_t boundButtons[ACTION_STATE_COUNT]);  // fired while dashing

// beam_bazooka.cpp
void UpdateBeamBazooka(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateBeamBazookaHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);

// bazooka.cpp
void UpdateBazooka(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateBazookaHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);

// vulcan.cpp
void UpdateVulcan(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateVulcanHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);

// homing_missile.cpp
void UpdateMissile(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateMissileHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);

// trap.cpp
void UpdateTrap(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateTrapHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);

// flame.cpp
void UpdateFlame(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateFlameHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);

// sword.cpp
void UpdateSword(const int32_t boundButtons[ACTION_STATE_COUNT]);  // the first swing
void UpdateSwordHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateSwordCombo2(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateSwordCombo3(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateSwordAlt(const int32_t boundButtons[ACTION_STATE_COUNT]);  // the dash swing

// blade.cpp
void UpdateBlade(const int32_t boundButtons[ACTION_STATE_COUNT]);
void UpdateBladeHyper(const int32_t boundButtons[ACTION_STATE_COUNT]);
