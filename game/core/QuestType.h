#pragma once
// The quest kinds as designers label them; no behaviour depends on the label.
enum class QuestType { CollectObject = 0, PlayMiniGame = 1, Fight = 2, Escape = 3 };
