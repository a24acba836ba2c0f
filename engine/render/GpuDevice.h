#pragma once
#include "engine/render/Image.h"

#include <memory>
#include <string>
#include <string_view>

namespace ash {

class RenderTarget;
class Texture2D;

struct GpuInfo {
    std::string vendor;
    std::string renderer;
    std::string version;
    std::string shadingLanguage;
    bool gles = false;
    int major = 0;
    int minor = 0;
};

/// The GPU behind the current GL context: its facts, the shader preamble for its dialect, error draining,
/// read-back and a few shared resources. Construct it after the window made its context current and destroy
/// it (and every GPU resource) before the window. Single-threaded: the thread that owns the context.
class GpuDevice {
public:
    GpuDevice();
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    const GpuInfo& Info() const { return _info; }
    /// Prepended to every shader: desktop GLSL 3.30 core, or GLSL ES 3.00 with default precisions. Shader
    /// bodies are written in the subset both dialects accept.
    std::string_view ShaderPreamble() const { return _preamble; }

    /// Logs every pending GL error with `where`; true when there was none.
    bool CheckErrors(std::string_view where) const;
    /// Blocks until the GPU has finished all submitted work (benchmarks, read-back).
    void Finish() const;

    /// Reads a rectangle of RGBA8 pixels (origin bottom-left, as GL counts) from `target`, or from the
    /// window's framebuffer when nullptr. The image comes back top row first.
    Image ReadPixels(const RenderTarget* target, int x, int y, int width, int height) const;

    /// A 1x1 opaque white texture, for materials without one.
    const Texture2D& WhiteTexture() const { return *_white; }

private:
    GpuInfo _info;
    std::string _preamble;
    std::unique_ptr<Texture2D> _white;
};

}  // namespace ash
