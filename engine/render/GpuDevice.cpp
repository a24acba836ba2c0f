/*
 * Gathers the facts of the current GL context once, at construction, and picks the shader preamble
 * from them. The same constructor makes the white texture, so a context must be current before it
 * runs. Reading pixels back goes through an Image and ends by draining the GL error queue into the
 * log.
 */
#include "engine/render/GpuDevice.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

namespace ash {
namespace {

std::string GlString(GLenum name) {
    // glGetString returns null on failure, and a std::string must not be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

const char* ErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown GL error";
    }
}

}  // namespace

GpuDevice::GpuDevice() {
    _info.vendor = GlString(GL_VENDOR);
    _info.renderer = GlString(GL_RENDERER);
    _info.version = GlString(GL_VERSION);
    _info.shadingLanguage = GlString(GL_SHADING_LANGUAGE_VERSION);
    _info.gles = !epoxy_is_desktop_gl();
    // epoxy packs the version as major times ten plus minor: 33 splits into 3 and 3.
    const int version = epoxy_gl_version();
    _info.major = version / 10;
    _info.minor = version % 10;
    _preamble = _info.gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    ASH_LOG_INFO("render", "GPU: {} / {} / GL {}", _info.vendor, _info.renderer, _info.version);

    const uint8_t white[4] = {255, 255, 255, 255};
    _white = std::make_unique<Texture2D>(1, 1, TextureFormat::Rgba8, white, TextureSettings{.linear = false});
}

GpuDevice::~GpuDevice() = default;

bool GpuDevice::CheckErrors(std::string_view where) const {
    bool clean = true;
    // GL may hold several error flags and each call clears one, so the loop runs until none is
    // left; a leftover would be blamed on a later caller.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        ASH_LOG_ERROR("render", "{} after {}", ErrorName(error), where);
        clean = false;
    }
    return clean;
}

void GpuDevice::Finish() const { glFinish(); }

Image GpuDevice::ReadPixels(const RenderTarget* target, int x, int y, int width, int height) const {
    Image image(width, height);
    if (image.IsEmpty()) return image;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target ? target->FramebufferId() : 0);
    // Image rows are unpadded. Under an alignment of 8, a row of 3 pixels (12 bytes) would be
    // written 16 bytes apart.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    image.FlipVertically();
    CheckErrors("ReadPixels");
    return image;
}

}  // namespace ash
