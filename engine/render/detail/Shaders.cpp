#include "engine/render/detail/Shaders.h"

namespace ash::detail {

const char* const kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;

uniform mat4 uViewProj;
uniform vec4 uTexST;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragmentShader = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uMainTex;
uniform vec4 uMainColor;
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;    // direction the light travels, unit
uniform vec3 uLightColor;  // colour times intensity; zero without a light
uniform vec3 uAmbient;
uniform float uSpecular;
uniform float uShininess;
uniform vec4 uRim;         // rgb: colour times strength, a: power

out vec4 fragColor;

void main() {
    vec4 albedo = texture(uMainTex, vUv) * vColor * uMainColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    vec3 v = normalize(uCameraPos - vWorldPos);
    float diffuse = max(dot(n, l), 0.0);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), uShininess) * uSpecular : 0.0;
    float rim = pow(1.0 - max(dot(n, v), 0.0), uRim.a);
    vec3 color = albedo.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * highlight + uRim.rgb * rim + uEmission;
    fragColor = vec4(color, albedo.a);
}
)";

const char* const kUnlitFragmentShader = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uMainTex;
uniform vec4 uMainColor;
uniform vec3 uEmission;

out vec4 fragColor;

void main() {
    vec4 albedo = texture(uMainTex, vUv) * vColor * uMainColor;
    fragColor = vec4(albedo.rgb + uEmission, albedo.a);
}
)";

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

const char* const kQuadFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTex;
uniform int uCoverage;  // 1: the texture's red channel is glyph coverage

out vec4 fragColor;

void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace ash::detail
