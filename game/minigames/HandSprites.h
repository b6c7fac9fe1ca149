#pragma once
// Paints the rock-paper-scissors machine's hand pictures and registers them by name, so its
// prefab can name them: "rps_you_rock", "rps_you_paper", "rps_you_scissors" (the player's, green)
// and "rps_bot_rock", "rps_bot_paper", "rps_bot_scissors" (the bot's, pale and mirrored, so the
// two hands face each other across the display).
namespace HandSprites {

// Paints and registers every one not registered yet; `size` pixels a side.
void Register(int size = 128);

}  // namespace HandSprites
