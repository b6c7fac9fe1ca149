#pragma once
// GLSL sources of the renderer (internal). Each body compiles as "#version 330 core" and as
// "#version 300 es"; Header() gives the first lines for the running context.
#include <string>

namespace eng::shaders {

std::string Header(bool es);

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// Shared by the 3D fragment shaders: tone curve, fog, display gamma, vignette, dither.
extern const char* const kFinish;

}  // namespace eng::shaders
