#pragma once
// The outcome of one round of a machine mini-game, always from the player's side.
enum class MiniGameResult { Win = 0, Lose = 1, Draw = 2 };
