/*
 * Stores the properties of a material and decides which materials can be drawn together. Setters
 * that alter the draw state mark the cached hash stale, and the next DrawStateHash call rebuilds
 * it. SharesDrawState uses that hash as a quick rejection before comparing the contents in full.
 * The main colour and emission stay out of both, so changing them neither clears the cache nor
 * splits a batch.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>

namespace ash {
namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    // splitmix64 finaliser over the running value: cheap, and every input bit reaches every output bit.
    uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Takes the float's exact bit pattern, with no rounding: 0.5 becomes 0x3f000000.
uint64_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

uint64_t HashOf(glm::vec4 v) { return Mix(Mix(Mix(Bits(v.x), Bits(v.y)), Bits(v.z)), Bits(v.w)); }

// These two tests define what is left out of the draw state. The setters, the hash and the
// comparison all use them, and must keep doing so: a name skipped by a setter but hashed would
// leave a stale hash in the cache.
bool IsPerInstanceColor(std::string_view name) { return name == material::kEmissionColor; }
bool IsPerInstanceKeyword(std::string_view keyword) { return keyword == material::kEmissionKeyword; }

// A linear search that returns null when the name is absent. The pointer refers into the vector,
// so it must not be kept across an insertion.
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
    // Relaxed order is enough because the counter only has to give distinct values; no other data
    // is published through it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Material::Material(ShaderKind shader, std::string name) : _id(NextId()), _name(std::move(name)), _shader(shader) {
    // Only construction ties this shader kind to blending. A later SetShader call changes the kind
    // alone and leaves blend mode, depth writes and queue as they were.
    if (shader == ShaderKind::Transparent) MakeTransparent();
}

// The id is fresh and the cached hash is left invalid, so the copy computes its own on demand. The
// texture pointer is shared, not duplicated. A new field must be added to this list by hand, or
// copies would silently get its default.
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
    // The suffix is added at each level, so an instance of an instance carries it twice.
    copy->_name = _name + " (Instance)";
    return copy;
}

void Material::SetColor(std::string_view name, glm::vec4 color) {
    // Emission colour is absent from the hash, so changing it can keep the cached value.
    if (!IsPerInstanceColor(name)) Touch();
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
    Touch();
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

// Sets blend mode, depth writes and queue together, replacing any custom queue set before.
// SetBlendMode, by contrast, changes the blend mode alone.
void Material::MakeTransparent() {
    _blend = BlendMode::Transparent;
    _depthWrite = false;
    _queue = kQueueTransparent;
    Touch();
}

void Material::MakeAdditive() {
    _blend = BlendMode::Additive;
    _depthWrite = false;
    _queue = kQueueTransparent;
    Touch();
}

void Material::MakeOpaque() {
    _blend = BlendMode::Opaque;
    _depthWrite = true;
    _queue = kQueueOpaque;
    Touch();
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsPerInstanceKeyword(keyword)) Touch();
    // Inserting at the lower bound keeps the list sorted and free of duplicates, which the binary
    // search and the paired walk in SharesDrawState depend on. Enabling "B" in {"A", "C"} puts it
    // at index 1; enabling it again changes nothing.
    auto it = std::lower_bound(_keywords.begin(), _keywords.end(), keyword);
    if (it == _keywords.end() || *it != keyword) _keywords.insert(it, std::string(keyword));
}

void Material::DisableKeyword(std::string_view keyword) {
    if (!IsPerInstanceKeyword(keyword)) Touch();
    auto it = std::lower_bound(_keywords.begin(), _keywords.end(), keyword);
    if (it != _keywords.end() && *it == keyword) _keywords.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(_keywords.begin(), _keywords.end(), keyword);
}

glm::vec3 Material::DrawnEmission() const {
    // A stored emission colour has no effect while the keyword is off, and the keyword without a
    // colour gives black.
    if (!IsKeywordEnabled(material::kEmissionKeyword)) return glm::vec3(0.f);
    return glm::vec3(GetColor(material::kEmissionColor, glm::vec4(0.f)));
}

uint64_t Material::DrawStateHash() const {
    if (_stateHashValid) return _stateHash;
    uint64_t h = Mix(uint64_t(_shader), uint64_t(_blend));
    // The two flags take separate bits: depth writes alone give 1, double-sided alone 2, both 3.
    h = Mix(h, uint64_t(_depthWrite) | uint64_t(_doubleSided) << 1);
    // Going through uint32_t keeps a negative queue from being sign-extended: -1 is mixed in as
    // 0xffffffff.
    h = Mix(h, uint64_t(uint32_t(_queue)));
    // The texture counts by address, not by its pixels, so the hash has meaning only within this
    // run of the program.
    h = Mix(h, uint64_t(reinterpret_cast<uintptr_t>(_texture.get())));
    h = Mix(h, HashOf(glm::vec4(_textureScale, _textureOffset)));
    // Named properties are kept in the order they were first set, which copies share but independently
    // authored materials may not: combine them order-independently.
    uint64_t properties = 0;
    for (const auto& [name, color] : _colors)
        if (!IsPerInstanceColor(name)) properties += Mix(std::hash<std::string>{}(name), HashOf(color));
    for (const auto& [name, value] : _floats) properties += Mix(std::hash<std::string>{}(name) ^ 0xf1, Bits(value));
    h = Mix(h, properties);
    // Keywords are sorted, so mixing them in sequence still gives equal sets the same hash.
    for (const std::string& keyword : _keywords)
        if (!IsPerInstanceKeyword(keyword)) h = Mix(h, std::hash<std::string>{}(keyword));
    _stateHash = h;
    _stateHashValid = true;
    return h;
}

bool Material::SharesDrawState(const Material& other) const {
    if (this == &other) return true;
    if (_shader != other._shader || _blend != other._blend || _depthWrite != other._depthWrite ||
        _doubleSided != other._doubleSided || _queue != other._queue || _texture != other._texture ||
        _textureScale != other._textureScale || _textureOffset != other._textureOffset)
        return false;
    // Different hashes settle the matter, but equal ones may be a collision, so the contents are
    // still compared below.
    if (DrawStateHash() != other.DrawStateHash()) return false;

    // Same entries in any order, per-instance ones left out.
    const auto countShared = [](const auto& list, auto perInstance) {
        size_t n = 0;
        for (const auto& entry : list)
            if (!perInstance(entry.first)) ++n;
        return n;
    };
    // Names are unique within a list, so equal counts plus every entry found in the other list
    // prove the sets equal. Without the count, {a} would pass against {a, b}.
    if (countShared(_colors, IsPerInstanceColor) != countShared(other._colors, IsPerInstanceColor)) return false;
    for (const auto& [name, color] : _colors) {
        if (IsPerInstanceColor(name)) continue;
        const glm::vec4* c = Find(other._colors, name);
        if (!c || *c != color) return false;
    }
    // No float is per-instance, so the plain sizes can be compared.
    if (_floats.size() != other._floats.size()) return false;
    for (const auto& [name, value] : _floats) {
        const float* f = Find(other._floats, name);
        if (!f || *f != value) return false;
    }
    // Both sorted: walk them together, skipping the per-instance keyword.
    auto a = _keywords.begin(), b = other._keywords.begin();
    while (true) {
        while (a != _keywords.end() && IsPerInstanceKeyword(*a)) ++a;
        while (b != other._keywords.end() && IsPerInstanceKeyword(*b)) ++b;
        // Once either list runs out, they match only if both have. {"EMISSION", "FOG"} and {"FOG"}
        // match, since the first entry is skipped; {"FOG"} and {} do not.
        if (a == _keywords.end() || b == other._keywords.end()) return a == _keywords.end() && b == other._keywords.end();
        if (*a != *b) return false;
        ++a;
        ++b;
    }
}

}  // namespace ash
