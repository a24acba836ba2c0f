#pragma once
// Built-in GLSL bodies, written in the subset of GLSL 3.30 core and GLSL ES 3.00 that both accept (the
// version line comes from GpuDevice::ShaderPreamble).
namespace ash::detail {

/// Vertex attribute slots shared by the mesh shaders and the mesh cache.
enum Attribute : unsigned {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColor = 3,
    kAttrModel = 4,        // 4 columns: 4..7, one per instance
    kAttrNormalMatrix = 8, // 3 columns: 8..10, one per instance
    kAttrTint = 11,        // per instance: the material's main colour (the outline colour for outlines)
    kAttrEmission = 12,    // per instance: the drawn emission (x: the width in pixels for outlines)
    kInstanceAttributeCount = 9,
};

/// Particle quads: a unit corner per vertex, everything else per instance.
enum ParticleAttribute : unsigned {
    kParticleCorner = 0,
    kParticleCentreSize = 1,  // xyz: world centre, w: size
    kParticleColor = 2,
    kParticleRotation = 3,    // radians, about the view axis
};

extern const char* const kMeshVertexShader;
extern const char* const kLitFragmentShader;
extern const char* const kUnlitFragmentShader;
extern const char* const kParticleVertexShader;
extern const char* const kParticleFragmentShader;
extern const char* const kOutlineVertexShader;
extern const char* const kOutlineFragmentShader;
extern const char* const kQuadVertexShader;

}  // namespace ash::detail
