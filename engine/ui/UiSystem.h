#pragma once
// UiSystem is declared with the draw list it builds, the renderer's whole contract in one
// header; this name is here for code that only wants the system.
#include "engine/ui/UiDrawList.h"
