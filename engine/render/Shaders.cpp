#include "engine/render/Shaders.h"

namespace engine::shaders {

// Per-instance model matrix in attributes 3-6, colour in 7. The normal is brought to world
// space by the model's rotation and inverse scale (M * S^-2 equals the inverse transpose
// for rotation-and-scale matrices), which avoids a per-vertex inverse().
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vWorldPos = world.xyz;
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uCameraPos;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uRimColor;
uniform vec2 uRim;       // strength, power
uniform vec3 uFogColor;
uniform vec3 uFog;       // start, 1 / (end - start), maximum
uniform vec4 uVariant;   // lit, soft circle, fog, additive (each 0 or 1)
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uVariant.y > 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        base.a *= 1.0 - smoothstep(0.35, 1.0, r);
    }
    vec3 color = base.rgb;
    if (uVariant.x > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPos - vWorldPos);
        float ndl = max(dot(n, uToLight), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float rim = pow(1.0 - max(dot(n, v), 0.0), uRim.y) * uRim.x;
        color = base.rgb * (ambient + uLightColor * ndl) + uRimColor * rim;
    }
    if (uVariant.z > 0.5) {
        float f = clamp((distance(vWorldPos, uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
        // Additive effects fade out instead of turning into fog-coloured light.
        if (uVariant.w > 0.5) base.a *= 1.0 - f;
        else color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// One triangle that covers the screen; the fragment finds its view direction from the
// inverse view-projection, so the horizon stays level whatever the camera's pitch.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w - uCameraPos);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uBottom, pow(-dir.y, 0.45));
    fragColor = vec4(c, 1.0);
}
)";

// Stretches the scene, drawn at the reduced render scale, over the window. A draw rather
// than a framebuffer blit, because a blit cannot scale into a multisampled window.
const char* const kUpscaleFragment = R"(
in vec2 vNdc;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uTexture, vNdc * 0.5 + 0.5).rgb, 1.0);
}
)";

const char* const kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::shaders
