#pragma once
// Draws each frame in the render phase: the scene from the main camera (opaque meshes front
// to back, the background, then transparent meshes, sprites, lines and particles back to
// front, with the world UI panels after the opaque meshes), then the screen draw list handed
// in this frame on top. A screen list holding an opaque quad over the whole screen hides the
// scene, which then is not drawn at all. The platform layer makes the GL context, calls
// InitGL once it is current and ShutdownGL before it goes. Without a context (headless runs)
// Render does nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace eng {

class Camera;
class Mesh;
class MeshRenderer;
struct Bounds;
struct ScreenDrawList;
struct WorldDrawList;

struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int meshesCoarser = 0;  // steps down to a coarser copy of a curved shape drawn small
    int effectBatches = 0;
    int uiCommands = 0;
};

class Renderer final : public Subsystem {
public:
    static constexpr int kOrder = 100;  // after the UI has built its draw list

    Renderer();
    ~Renderer() override;
    static Renderer* TryGet();

    // Builds shaders and buffers in the current GL context. False with the reason logged.
    bool InitGL();
    // Frees every GL object of this renderer; the textures it uploaded read as not uploaded.
    void ShutdownGL();
    bool ready() const;

    void Render() override;
    int Order() const override { return kOrder; }

    // The 2D batch to draw over the scene this frame (the UI hands its list in from its own
    // render hook). The next Render reads and forgets it, so the list need only live until then.
    void SubmitScreenList(const ScreenDrawList& list) { screenList_ = &list; }
    // The panels in the scene to draw this frame, kept by the same rule.
    void SubmitWorldLists(const std::vector<WorldDrawList>& lists) { worldLists_ = &lists; }

    // The 3D view's resolution as a fraction of the window's (0.25 to 1): below 1 the scene
    // draws into an offscreen target that is stretched over the window, and the screen UI
    // still draws at full resolution. Software rasterisers pay for every pixel they shade.
    void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // How many lights a draw shades per pixel (0 to Light::kMaxPerDraw); the weaker ones
    // that reach it add a flat share of their light to its ambient term instead.
    void SetPixelLightLimit(int lights);
    int pixelLightLimit() const { return pixelLights_; }
    // Waits until the GPU has drawn what it was given, so a frame's cost can be timed apart
    // from the swap's wait for the display.
    void Finish();

    // The frame drawn last (the back buffer before the swap), rows top first, RGBA8.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    const RenderStats& stats() const { return stats_; }

    // The enabled mesh renderers whose bounds the camera can see and the fog leaves showing (past
    // twice a linear fog's end all is the background's colour). Works without GL.
    static std::vector<MeshRenderer*> CollectVisible(const Camera& camera, float aspect, int* culled = nullptr);

private:
    struct Gpu;
    struct DrawItem;
    struct FrameLight;
    struct SceneView;
    // The frame's passes, in drawing order. The scene's passes draw into the 3D view's
    // target; the stretch carries a scaled view to the window; the screen UI goes on top.
    void BeginScene(SceneView& v, Camera& cam, float aspect, int width, int height);
    void GatherDraws(SceneView& v);  // visible meshes, opaque near to far, blended far to near
    // A curved mesh drawn small: its coarsest copy that looks the same.
    std::shared_ptr<const Mesh> Detailed(const SceneView& v, std::shared_ptr<const Mesh> mesh, const Mat4& model,
                                         const Bounds& bounds);
    void GatherLights(SceneView& v);  // each light's shader values, once a frame
    void OpaquePass(SceneView& v);
    void BackgroundPass(const SceneView& v);
    void WorldUiPass(const SceneView& v, const std::vector<WorldDrawList>& lists, int screenHeight);
    void TransparentPass(SceneView& v);
    void EffectsPass(const SceneView& v);  // sprites, lines and particles
    void StretchPass(int fromW, int fromH, int toW, int toH);
    void ScreenUiPass(const ScreenDrawList& list, int w, int h, size_t firstCmd);
    void ForgetUnusedMeshes();  // GL buffers of meshes nobody holds any more
    void DrawMesh(SceneView& v, const DrawItem& it);
    // Draws a UI list through `toClip`, from command `firstCmd` on; a panel clips in the
    // shader, the screen by scissor.
    void DrawUiList(const ScreenDrawList& list, const Mat4& toClip, bool panel, int screenHeight, size_t firstCmd = 0);
    std::unique_ptr<Gpu> gpu_;
    RenderStats stats_;
    float renderScale_ = 1;
    int pixelLights_;
    const ScreenDrawList* screenList_ = nullptr;
    const std::vector<WorldDrawList>* worldLists_ = nullptr;
};

}  // namespace eng
