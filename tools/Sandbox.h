#pragma once
// The render sandbox: a dark, foggy room of lit primitives, glowing props, smoke, sparks, a
// hanging cable and a UI overlay, built in code. The renderer's smoke test, its benchmark
// and `tansy --scene Sandbox` use it.
namespace tools {

// Builds the room into the scene being loaded (or the active one).
void BuildSandboxScene();
// Registers BuildSandboxScene as the scene "Sandbox" with the running engine.
void RegisterSandboxScene();

}  // namespace tools
