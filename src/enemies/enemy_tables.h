// The built-in sprite, body and motion tables. Stage objects refer to
// bodies and motions by id; the ids are fixed by the rows in
// enemy_tables.cpp.
#pragma once

// Fills SpriteDefs, BodyDefs and MotionDefs: every sprite and body first
// takes its default, then the listed entries are written; unlisted motions
// are all zero. Called once by the game set-up, before any stage.
void InitEnemyTables();
