/*
 * GLSL sources for lit meshes, effects, the background and UI lists, kept as text without a
 * version line. A program's text has to start with Header, and the lit, effect and background
 * fragment shaders also need kFinish ahead of them, since they call finish and read its uniforms.
 * Lighting is worked out in linear colour: textures are squared on reading and finish takes the
 * square root at the end. The UI shaders stay outside that path and write texture times vertex
 * colour directly.
 */
#include "engine/render/Shaders.h"

namespace eng::shaders {

// The version line must come before anything else in a shader, defines included. ES gives fragment
// shaders no default float precision, so it is stated there.
std::string Header(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

const char* const kFinish = R"(
uniform vec4 u_fogColorRim;  // linear fog colour, rim strength
// Fog: mode in w (-1 off, 0 linear, 1 exp, 2 exp2); linear is clamp(dist * x + y), the
// exponential modes use the density in z. A software rasteriser works out every side of a
// branch, so the two exponential modes share one exp2.
uniform vec4 u_fog;
uniform vec4 u_post;         // exposure, vignette, 1 / viewport width, 1 / viewport height

float fogAmount(float dist) {
    if (u_fog.w < -0.5) return 0.0;
    if (u_fog.w < 0.5) return clamp(dist * u_fog.x + u_fog.y, 0.0, 1.0);
    return 1.0 - exp2(-u_fog.z * dist * (u_fog.w > 1.5 ? dist : 1.0));
}

// Lit colour (linear, open-ended) to the display: soft highlights, fog, gamma, vignette.
// `glow` is the emitted part of c: fog hides it only as fog at glowFog would, so lamps and
// signs still read through the murk that swallows lit walls.
vec3 finish(vec3 c, float fog, vec3 glow, float glowFog) {
    // Reinhard's curve: a division instead of exp, which software rasterisers pay dearly for.
    c *= u_post.x;
    c = c / (vec3(1.0) + c);
    c = mix(c, u_fogColorRim.rgb, fog);
    if (fog > glowFog) {
        vec3 g = glow * u_post.x;
        c += g / (vec3(1.0) + g) * (fog - glowFog);
    }
    c = sqrt(max(c, vec3(0.0)));  // display gamma 2, the square of what the inputs decode
    vec2 q = gl_FragCoord.xy * u_post.zw - 0.5;
    float edge = clamp((dot(q, q) * 2.0 - 0.15) * 2.0, 0.0, 1.0);
    c *= 1.0 - u_post.y * edge * edge * (3.0 - 2.0 * edge);
    // Dither against banding in dark gradients (interleaved gradient noise: no sin).
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    return c + (n - 0.5) / 255.0;
}
)";

// Normals have their own matrix because uneven scale would tilt them if u_model moved them. Their
// length does not matter here, as the fragment shader normalises them.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMat;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = u_normalMat * a_normal;
    v_uv = a_uv;
    gl_Position = u_viewProj * w;
}
)";

const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_tex;
uniform vec4 u_color;     // linear base colour, alpha
uniform vec3 u_emission;  // linear
uniform vec4 u_surface;   // roughness, world-space uv (0/1), tiling x, y
uniform vec3 u_camPos;
uniform vec3 u_ambient;   // linear
// LIGHTS is defined per program (0..8), so the loop unrolls into straight code: software
// rasterisers pay heavily for loops, branches and divisions, and work out both sides of every
// branch. So what only some draws need is in programs of their own too: SPOTS works out the
// cones (a point light's is all round), GLOSSY the highlights. Directional lights come as
// far-away points and point lights as spots with an all-round cone, so every light takes
// the same path.
#if LIGHTS > 0
uniform vec4 u_lights[LIGHTS * 3];
#endif

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec2 uv = v_uv;
    if (u_surface.y > 0.5) {
        vec3 an = abs(n);
        uv = (an.y >= an.x && an.y >= an.z) ? v_world.xz : (an.x >= an.z ? v_world.zy : v_world.xy);
    }
    vec4 tex = texture(u_tex, uv * u_surface.zw);
    vec3 albedo = tex.rgb * tex.rgb * u_color.rgb;

    vec3 toEye = u_camPos - v_world;
    float invDist = inversesqrt(max(dot(toEye, toEye), 1e-8));
    float dist = 1.0 / invDist;
    vec3 v = toEye * invDist;
    float rough = u_surface.x;
    float shine = 0.8 * clamp(1.0 - rough / 0.8, 0.0, 1.0);

    vec3 diffuse = u_ambient * (0.7 + 0.3 * n.y);
    vec3 highlight = vec3(0.0);
#if LIGHTS > 0
#if GLOSSY
    bool glossy = rough < 0.8;  // matte surfaces get no highlight
#endif
    for (int i = 0; i < LIGHTS; ++i) {
        vec4 p = u_lights[i * 3];      // position, 1 / range
        vec4 c = u_lights[i * 3 + 1];  // colour * intensity, 1 / (cos inner - cos outer)
        vec4 d = u_lights[i * 3 + 2];  // direction, cos outer
        vec3 toL = p.xyz - v_world;
        float d2 = max(dot(toL, toL), 1e-8);
        vec3 l = toL * inversesqrt(d2);
        float x2 = d2 * p.w * p.w;  // (distance / range) squared
        float window = clamp(1.0 - x2 * x2, 0.0, 1.0);  // 0 past the light's range
        float att = window * window / (1.0 + 16.0 * x2);
#if SPOTS
        float cone = clamp((dot(-l, d.xyz) - d.w) * c.w, 0.0, 1.0);
        att *= cone * cone * (3.0 - 2.0 * cone);
#endif
        float lit = max(dot(n, l), 0.0) * att;
        diffuse += c.rgb * lit;
#if GLOSSY
        if (glossy) {
            // Blinn's highlight, its power by squaring: pow() is slow on software rasterisers.
            float nh = max(dot(n, normalize(l + v)), 0.0);
            float s = nh * nh;
            s *= s;
            s *= s;
            s *= s;
            s *= s;  // nh^32
            highlight += c.rgb * (s * shine * lit);
        }
#endif
    }
#endif
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * u_fogColorRim.w;
    vec3 col = albedo * diffuse + highlight + u_emission + u_fogColorRim.rgb * rim;
    o_color = vec4(finish(col, fogAmount(dist), u_emission, fogAmount(dist * 0.5)), u_color.a * tex.a);
}
)";

// Positions arrive in world space with no model matrix, so sprites from many places can share one
// draw.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_world = a_pos;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// Vertex colours must already be linear, since only the texture sample is squared. A round
// particle fades with the square of r: halfway to its edge r is 0.75 and alpha is scaled by 0.56.
// The additive branch multiplies alpha and fog into the colour and writes alpha 1, so the blend
// state must add the result to the target.
const char* const kEffectFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_tex;
uniform vec3 u_camPos;
uniform int u_mode;      // 0 textured, 1 soft round particle
uniform int u_additive;  // additive light fades into the fog instead of taking its colour

void main() {
    vec4 c = v_color;
    if (u_mode == 1) {
        vec2 q = v_uv * 2.0 - 1.0;
        float r = clamp(1.0 - dot(q, q), 0.0, 1.0);
        c.a *= r * r;
    } else {
        vec4 t = texture(u_tex, v_uv);
        c *= vec4(t.rgb * t.rgb, t.a);
    }
    float fog = fogAmount(length(u_camPos - v_world));
    if (u_additive == 1) {
        vec3 col = finish(c.rgb * c.a * (1.0 - fog), 0.0, vec3(0.0), 0.0);
        o_color = vec4(col, 1.0);
    } else {
        o_color = vec4(finish(c.rgb, fog, vec3(0.0), 0.0), c.a);
    }
}
)";

// Needs no vertex attributes, just a draw of three vertices: IDs 0, 1 and 2 land at (-1,-1),
// (3,-1) and (-1,3), which covers the whole screen. Its depth is exactly 1, so the depth test has
// to let equal values pass against a buffer cleared to 1.
const char* const kBackgroundVertex = R"(
void main() {
    // One triangle over the screen at the far plane; only pixels nothing covered pass.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// With fog at 1 the black input drops out of the mix, while gamma, vignette and dither still apply
// as they do on meshes.
const char* const kBackgroundFragment = R"(
layout(location = 0) out vec4 o_color;
void main() {
    // The renderer sets the fog colour uniform to the background colour: fully fogged
    // surfaces and the background then meet without a seam.
    o_color = vec4(finish(vec3(0.0), 1.0, vec3(0.0), 0.0), 1.0);
}
)";

// v_pos keeps the position from before u_toClip, so clipping can compare it in the list's own
// units.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_toClip;  // the list's units (screen pixels, or a panel's units) to clip space
out vec2 v_uv;
out vec4 v_color;
out vec2 v_pos;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_pos = a_pos;
    gl_Position = u_toClip * vec4(a_pos, 0.0, 1.0);
}
)";

// The clip rectangle includes its left and top edges but not its right and bottom: x = 10 with w =
// 20 keeps 10 up to just under 30. A width of 0 therefore hides everything, and only a negative
// one turns clipping off.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
in vec2 v_pos;
uniform sampler2D u_tex;
// A panel in the scene clips here, in its own units (the screen uses the scissor); w < 0 none.
uniform vec4 u_clip;
void main() {
    if (u_clip.z >= 0.0 && (v_pos.x < u_clip.x || v_pos.y < u_clip.y || v_pos.x >= u_clip.x + u_clip.z ||
                            v_pos.y >= u_clip.y + u_clip.w))
        discard;
    o_color = texture(u_tex, v_uv) * v_color;
}
)";

}  // namespace eng::shaders
