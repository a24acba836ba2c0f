/*
 * Tints texels by the vertex colour, or in coverage mode keeps the vertex rgb and scales only its
 * alpha.
 */
#include "engine/render/OverlayShader.h"

namespace ash {

const char* const kOverlayFragmentShader = R"(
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

}  // namespace ash
