#pragma once
// The fragment stage of everything drawn over the finished picture (quads, the user interface), kept in one
// place because both read textures the same way: colour textures times the vertex colour, glyph atlases as
// coverage in their red channel.
namespace ash {

/// GLSL body (the device adds the version line). Inputs `vUv`, `vColor`; uniforms `uTex` (the texture) and
/// `uCoverage` (1: the texture is glyph coverage, 0: colour).
extern const char* const kOverlayFragmentShader;

}  // namespace ash
