#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>

namespace ash {
namespace {

template <class V>
V* Find(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}

template <class V>
const V* Find(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (const auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}

}  // namespace

uint64_t Material::NextId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Material::Material(ShaderKind shader, std::string name) : _id(NextId()), _name(std::move(name)), _shader(shader) {
    if (shader == ShaderKind::Transparent) MakeTransparent();
}

Material::Material(const Material& other)
    : _id(NextId()),
      _name(other._name),
      _shader(other._shader),
      _mainColor(other._mainColor),
      _colors(other._colors),
      _floats(other._floats),
      _keywords(other._keywords),
      _blend(other._blend),
      _depthWrite(other._depthWrite),
      _doubleSided(other._doubleSided),
      _queue(other._queue),
      _texture(other._texture),
      _textureScale(other._textureScale),
      _textureOffset(other._textureOffset) {}

std::shared_ptr<Material> Material::Instance() const {
    auto copy = std::make_shared<Material>(*this);
    copy->_name = _name + " (Instance)";
    return copy;
}

void Material::SetColor(std::string_view name, glm::vec4 color) {
    if (glm::vec4* existing = Find(_colors, name)) {
        *existing = color;
    } else {
        _colors.emplace_back(std::string(name), color);
    }
}

std::optional<glm::vec4> Material::FindColor(std::string_view name) const {
    if (const glm::vec4* c = Find(_colors, name)) return *c;
    return std::nullopt;
}

glm::vec4 Material::GetColor(std::string_view name, glm::vec4 fallback) const {
    return FindColor(name).value_or(fallback);
}

void Material::SetFloat(std::string_view name, float value) {
    if (float* existing = Find(_floats, name)) {
        *existing = value;
    } else {
        _floats.emplace_back(std::string(name), value);
    }
}

std::optional<float> Material::FindFloat(std::string_view name) const {
    if (const float* f = Find(_floats, name)) return *f;
    return std::nullopt;
}

float Material::GetFloat(std::string_view name, float fallback) const { return FindFloat(name).value_or(fallback); }

void Material::MakeTransparent() {
    _blend = BlendMode::Transparent;
    _depthWrite = false;
    _queue = kQueueTransparent;
}

void Material::MakeOpaque() {
    _blend = BlendMode::Opaque;
    _depthWrite = true;
    _queue = kQueueOpaque;
}

void Material::EnableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(_keywords.begin(), _keywords.end(), keyword);
    if (it == _keywords.end() || *it != keyword) _keywords.insert(it, std::string(keyword));
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(_keywords.begin(), _keywords.end(), keyword);
    if (it != _keywords.end() && *it == keyword) _keywords.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(_keywords.begin(), _keywords.end(), keyword);
}

}  // namespace ash
