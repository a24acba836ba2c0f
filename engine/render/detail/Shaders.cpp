/*
 * Holds the GLSL bodies as raw strings, joined with two macros by literal concatenation. The
 * macros keep the mesh and outline vertex shaders on the same instance slots, and keep the
 * varyings of the mesh vertex shader equal to those its two fragment shaders read. Locations here
 * must match the attribute enums in the header, because the buffers are bound by number. The
 * strings carry no version line, so one has to be put in front before compiling.
 */
#include "engine/render/detail/Shaders.h"

namespace ash::detail {

// What the shaders that draw from the mesh instance buffer read per instance, at the locations the renderer
// binds (its InstanceData: model matrix, normal matrix, tint; location 12 is each shader's own).
#define ASH_MESH_INSTANCE_ATTRIBUTES          \
    "layout(location = 4) in vec4 aModel0;\n"   \
    "layout(location = 5) in vec4 aModel1;\n"   \
    "layout(location = 6) in vec4 aModel2;\n"   \
    "layout(location = 7) in vec4 aModel3;\n"   \
    "layout(location = 8) in vec3 aNormal0;\n"  \
    "layout(location = 9) in vec3 aNormal1;\n"  \
    "layout(location = 10) in vec3 aNormal2;\n" \
    "layout(location = 11) in vec4 aTint;\n"

// What the mesh vertex shader hands to the lit and unlit fragment shaders: "out" there, "in" here.
#define ASH_MESH_VARYINGS(qualifier) \
    qualifier " vec3 vWorldPos;\n"   \
    qualifier " vec3 vNormal;\n"     \
    qualifier " vec2 vUv;\n"         \
    qualifier " vec4 vColor;\n"      \
    qualifier " vec3 vEmission;\n"

const char* const kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
)" ASH_MESH_INSTANCE_ATTRIBUTES R"(layout(location = 12) in vec3 aEmission;

uniform mat4 uViewProj;
uniform vec4 uTexST;

)" ASH_MESH_VARYINGS("out") R"(
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor * aTint;
    vEmission = aEmission;
    gl_Position = uViewProj * world;
}
)";

// Back faces flip the normal so both sides of a thin surface are lit. The highlight uses the half
// vector between light and view, and is cut to zero where diffuse is zero so that it cannot show
// on a side facing away from the light. Highlight, rim and emission are added after the albedo
// product, so a dark texture does not dim them.
const char* const kLitFragmentShader = R"(
)" ASH_MESH_VARYINGS("in") R"(
uniform sampler2D uMainTex;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;    // direction the light travels, unit
uniform vec3 uLightColor;  // colour times intensity; zero without a light
uniform vec3 uAmbient;
uniform float uSpecular;
uniform float uShininess;
uniform vec4 uRim;         // rgb: colour times strength, a: power

out vec4 fragColor;

void main() {
    vec4 albedo = texture(uMainTex, vUv) * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    vec3 v = normalize(uCameraPos - vWorldPos);
    float diffuse = max(dot(n, l), 0.0);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), uShininess) * uSpecular : 0.0;
    float rim = pow(1.0 - max(dot(n, v), 0.0), uRim.a);
    vec3 color = albedo.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * highlight + uRim.rgb * rim + vEmission;
    fragColor = vec4(color, albedo.a);
}
)";

// Declares the same varyings as the lit shader, although it reads only three of them, so either
// can follow the mesh vertex shader.
const char* const kUnlitFragmentShader = R"(
)" ASH_MESH_VARYINGS("in") R"(
uniform sampler2D uMainTex;

out vec4 fragColor;

void main() {
    vec4 albedo = texture(uMainTex, vUv) * vColor;
    fragColor = vec4(albedo.rgb + vEmission, albedo.a);
}
)";

// The corner is rotated and scaled in the plane of the camera's right and up vectors, so the quad
// faces the camera. The uv and vCorner come from the unrotated corner, which makes the image turn
// with the quad. The top left corner (-0.5, 0.5) maps to uv (0, 0).
const char* const kParticleVertexShader = R"(
layout(location = 0) in vec2 aCorner;      // -0.5..0.5
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;

uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec4 uTexST;

out vec2 vUv;
out vec2 vCorner;
out vec4 vColor;

void main() {
    float c = cos(aRotation);
    float s = sin(aRotation);
    vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * aCentreSize.w;
    vec3 world = aCentreSize.xyz + uCameraRight * corner.x + uCameraUp * corner.y;
    // Texture rows run top to bottom.
    vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y) * uTexST.xy + uTexST.zw;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The round dot is opaque up to a distance of 0.25 from the centre, half transparent at 0.375 and
// gone at 0.5, so the quad's corners, about 0.71 away, never show.
const char* const kParticleFragmentShader = R"(
in vec2 vUv;
in vec2 vCorner;
in vec4 vColor;

uniform sampler2D uMainTex;
uniform int uRound;  // 1: no texture, draw a soft round dot

out vec4 fragColor;

void main() {
    vec4 t = uRound == 1 ? vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.25, 0.5, length(vCorner))) : texture(uMainTex, vUv);
    fragColor = t * vColor;
}
)";

// The screen direction is the derivative of clip.xy / clip.w along the normal. Its division by w
// squared is dropped, since only the direction is kept. The width becomes clip units through 2 /
// viewport, then times w to cancel the later perspective divide: 3 pixels on a 1200 wide viewport
// is 0.005 before w. Normals pointing straight at the camera have no direction to normalise, and
// points behind it would flip, so both stay unmoved.
const char* const kOutlineVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
)" ASH_MESH_INSTANCE_ATTRIBUTES R"(layout(location = 12) in vec3 aParams;  // x: width in pixels

uniform mat4 uViewProj;
uniform vec2 uViewport;  // pixels
uniform float uExtrude;  // 0: the silhouette itself, 1: pushed out by the width

out vec4 vColor;

void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 n = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vec4 clip = uViewProj * world;
    vec4 clipN = uViewProj * vec4(n, 0.0);
    // How the point's screen position moves when pushed along its normal, in pixels.
    vec2 screen = (clipN.xy * clip.w - clip.xy * clipN.w) * uViewport;
    float len = length(screen);
    if (len > 1e-8 && clip.w > 0.0)
        clip.xy += screen / len * (aParams.x * uExtrude * 2.0) / uViewport * clip.w;
    vColor = aTint;
    gl_Position = clip;
}
)";

const char* const kOutlineFragmentShader = R"(
in vec4 vColor;

out vec4 fragColor;

void main() {
    fragColor = vColor;
}
)";

// On an 800 by 600 viewport, pixel (200, 150) lands at (-0.5, 0.5). The y axis is flipped because
// clip space points up.
const char* const kQuadVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uViewport;

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    // Pixels with a top-left origin to clip space.
    gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

#undef ASH_MESH_INSTANCE_ATTRIBUTES
#undef ASH_MESH_VARYINGS

}  // namespace ash::detail
