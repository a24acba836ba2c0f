/*
 * Turns JSON text into a Material in two stages: the text is read into a plain record, then the
 * record is applied to a Material through its setters. Only a failed read returns nullopt; a bad
 * name or colour found later is logged and skipped, so the other members still take effect. The
 * order of the second stage matters, because later setters refine what the shader kind and blend
 * mode chose.
 */
#include "engine/render/MaterialFile.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/Color.h"

#include <map>
#include <string>
#include <vector>

namespace ash {
namespace {

// The optional members tell "not given" apart from a given value, so an absent one leaves the
// Material's own choice alone. The others always get applied, with the defaults here when the text
// omits them.
struct MaterialText {
    std::string shader = "Lit";
    std::string color = "#FFFFFF";
    std::optional<std::string> blend;
    std::optional<int> queue;
    std::optional<bool> depthWrite;
    bool doubleSided = false;
    std::vector<std::string> keywords;
    std::map<std::string, std::string> colors;
    std::map<std::string, float> floats;
    ASH_RECORD(MaterialText, shader, color, blend, queue, depthWrite, doubleSided, keywords, colors, floats)
};

}  // namespace

std::optional<Material> ParseMaterial(std::string_view json, std::string_view source) {
    MaterialText text;
    const json::Result read = json::FromJson(json, text);
    if (read.status == json::Result::Status::Failed) {
        ASH_LOG_ERROR("render", "material {}: {}", source, read.Message());
        return std::nullopt;
    }
    // The read can be incomplete without having failed; the problem is logged and the values in
    // `text` are used as they are.
    if (!read.Ok()) ASH_LOG_ERROR("render", "material {}: {}", source, read.Message());

    ShaderKind shader = ShaderKind::Lit;
    if (text.shader == "Unlit") {
        shader = ShaderKind::Unlit;
    } else if (text.shader == "Transparent") {
        shader = ShaderKind::Transparent;
    } else if (text.shader != "Lit") {
        ASH_LOG_ERROR("render", "material {}: shader: unknown kind '{}' (Lit, Unlit, Transparent); using Lit", source,
                      text.shader);
    }
    Material m(shader, std::string(source));
    if (const auto c = ParseColor(text.color)) {
        m.SetMainColor(*c);
    } else {
        ASH_LOG_ERROR("render", "material {}: color: '{}' is not a colour", source, text.color);
    }
    if (text.blend) {
        if (*text.blend == "Transparent") {
            m.MakeTransparent();
        } else if (*text.blend == "Additive") {
            m.MakeAdditive();
        } else if (*text.blend == "Opaque") {
            m.MakeOpaque();
        } else {
            ASH_LOG_ERROR("render", "material {}: blend: unknown mode '{}' (Opaque, Transparent, Additive)", source,
                          *text.blend);
        }
    }
    // Queue and depth writes come after the blend mode, which implies values for both and would
    // otherwise replace the explicit ones.
    if (text.queue) m.SetRenderQueue(*text.queue);
    if (text.depthWrite) m.SetDepthWrite(*text.depthWrite);
    m.SetDoubleSided(text.doubleSided);
    for (const std::string& k : text.keywords) m.EnableKeyword(k);
    for (const auto& [name, value] : text.colors) {
        if (const auto c = ParseColor(value)) {
            m.SetColor(name, *c);
        } else {
            ASH_LOG_ERROR("render", "material {}: colors[\"{}\"]: '{}' is not a colour", source, name, value);
        }
    }
    for (const auto& [name, value] : text.floats) m.SetFloat(name, value);
    return m;
}

}  // namespace ash
