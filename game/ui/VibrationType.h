#pragma once
// Strengths of a haptic pulse, as the game asks for them.
enum class VibrationType { light = 0, medium = 1, heavy = 2 };
