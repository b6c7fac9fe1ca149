#pragma once
// The hole game's phases: waiting for the player, monsters sliding out, lost, won.
enum class HoleGameState { Playing = 0, Waiting = 1, Lose = 2, Win = 3 };
