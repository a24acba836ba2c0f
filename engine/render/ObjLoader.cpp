/*
 * Reads Wavefront OBJ text into a Mesh in one pass. Run cuts the text into lines and Statement
 * acts on each keyword: v, vt and vn fill lists that f looks up by index, so a face can use only
 * what was defined above it. X is mirrored on input and the winding reversed to match. A bad
 * statement throws a ParseError, which Run turns into a logged error result without a mesh. Finish
 * moves the collected data out, so a Parser serves one Run.
 */
#include "engine/render/ObjLoader.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace ash {
namespace {

struct ParseError {
    int line;
    std::string message;
};

// Zero-based indices into the parser's lists, with -1 for a part the corner does not give. Corners
// share a vertex only when all three are equal.
struct Corner {
    int position = -1;
    int uv = -1;
    int normal = -1;
    bool operator==(const Corner&) const = default;
};

struct CornerHash {
    size_t operator()(const Corner& c) const {
        // The shifted fields may overlap for large indices, which only costs collisions, since
        // equality decides. The cast to uint32_t keeps -1 from sign-extending over the whole 64
        // bits.
        return std::hash<uint64_t>()((uint64_t(uint32_t(c.position)) << 32) ^ (uint64_t(uint32_t(c.uv)) << 16) ^
                                     uint64_t(uint32_t(c.normal)));
    }
};

// The tokens are views into the line, so the text must outlive them. Runs of blanks produce no
// empty tokens.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool ParseFloat(std::string_view token, float& out) {
    // from_chars does not accept a leading plus, so it is removed first. The whole token must be
    // consumed, which refuses "1.5x", and the finite check refuses "inf" and "nan", which
    // from_chars would accept.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    return ec == std::errc() && end == token.data() + token.size() && std::isfinite(out);
}

class Parser {
public:
    explicit Parser(std::string_view source) : _source(source) {}

    ObjResult Run(std::string_view text) {
        try {
            size_t start = 0;
            int lineNumber = 0;
            // The comparison includes text.size() so that a last line without a newline is still
            // read. Text ending in a newline yields one more, empty line, which does nothing.
            while (start <= text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string_view::npos) end = text.size();
                ++lineNumber;
                std::string_view line = text.substr(start, end - start);
                if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                Statement(Tokens(line), lineNumber);
                start = end + 1;
            }
            if (_indices.empty()) throw ParseError{lineNumber, "no faces"};
            return Finish();
        } catch (const ParseError& e) {
            ObjResult result;
            result.error = std::string(_source) + ":" + std::to_string(e.line) + ": " + e.message;
            ASH_LOG_ERROR("render", "OBJ {}", result.error);
            return result;
        }
    }

private:
    void Statement(const std::vector<std::string_view>& t, int line) {
        if (t.empty()) return;
        const std::string_view keyword = t[0];
        if (keyword == "v") {
            Position(t, line);
        } else if (keyword == "vt") {
            std::vector<float> n = Numbers(t, line, "texture coordinate");
            if (n.empty() || n.size() > 3) throw ParseError{line, "vt needs 1 to 3 numbers"};
            // OBJ measures v from the bottom of the image and Vertex from the top, so 0.25 becomes
            // 0.75. A missing second number counts as 0, and a third is ignored.
            _uvs.push_back({n[0], 1.f - (n.size() > 1 ? n[1] : 0.f)});
        } else if (keyword == "vn") {
            std::vector<float> n = Numbers(t, line, "normal");
            if (n.size() != 3) throw ParseError{line, "vn needs 3 numbers"};
            // Normals need the same mirrored x as positions. The length is checked before
            // normalising, which would divide by it.
            const glm::vec3 normal(-n[0], n[1], n[2]);
            if (glm::length(normal) < 1e-12f) throw ParseError{line, "zero-length normal"};
            _normals.push_back(glm::normalize(normal));
        } else if (keyword == "f") {
            FaceStatement(t, line);
        } else if (keyword == "o" || keyword == "g" || keyword == "s" || keyword == "usemtl" ||
                   keyword == "mtllib" || keyword == "l" || keyword == "p" || keyword == "vp") {
            // Grouping, materials and non-triangle primitives do not change the mesh.
        } else if (_warned.insert(std::string(keyword)).second) {
            ASH_LOG_WARN("render", "OBJ {}:{}: unknown statement '{}' ignored", _source, line, keyword);
        }
    }

    std::vector<float> Numbers(const std::vector<std::string_view>& t, int line, const char* what) {
        std::vector<float> n;
        for (size_t i = 1; i < t.size(); ++i) {
            float value = 0.f;
            if (!ParseFloat(t[i], value))
                throw ParseError{line, std::string("bad number '") + std::string(t[i]) + "' in " + what};
            n.push_back(value);
        }
        return n;
    }

    void Position(const std::vector<std::string_view>& t, int line) {
        std::vector<float> n = Numbers(t, line, "position");
        glm::vec4 color(1.f);
        if (n.size() == 4) {
            if (n[3] == 0.f) throw ParseError{line, "position weight is 0"};
            // A weight divides the point: "v 2 4 6 2" becomes (1, 2, 3), stored with x = -1.
            n = {n[0] / n[3], n[1] / n[3], n[2] / n[3]};
        } else if (n.size() == 6) {
            color = glm::vec4(n[3], n[4], n[5], 1.f);
        } else if (n.size() != 3) {
            throw ParseError{line, "v needs 3 numbers (4 with a weight, 6 with a colour)"};
        }
        // Positions and colours grow together, so one index serves both lists.
        _positions.push_back({-n[0], n[1], n[2]});
        _colors.push_back(color);
    }

    int Index(std::string_view token, size_t defined, int line, const char* what) {
        if (!token.empty() && token.front() == '+') token.remove_prefix(1);
        long value = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec != std::errc() || end != token.data() + token.size() || token.empty())
            throw ParseError{line, std::string("bad ") + what + " index '" + std::string(token) + "'"};
        // Positive indices count from 1 and negative ones back from the latest entry: with 8
        // defined, 3 resolves to 2 and -1 to 7. Zero is refused separately because it is valid in
        // neither scheme.
        const long resolved = value < 0 ? long(defined) + value : value - 1;
        if (value == 0 || resolved < 0 || resolved >= long(defined))
            throw ParseError{line, std::string(what) + " index " + std::to_string(value) + " out of range (" +
                                       std::to_string(defined) + " defined so far)"};
        return int(resolved);
    }

    // Accepts "5", "5/2", "5/2/7" and "5//7". A slash with nothing after it, as in "5/" or "5/2/",
    // is an error.
    Corner ParseCorner(std::string_view token, int line) {
        Corner c;
        const size_t slash1 = token.find('/');
        c.position = Index(token.substr(0, slash1), _positions.size(), line, "position");
        if (slash1 == std::string_view::npos) return c;
        const std::string_view rest = token.substr(slash1 + 1);
        const size_t slash2 = rest.find('/');
        const std::string_view uv = rest.substr(0, slash2);
        if (!uv.empty()) c.uv = Index(uv, _uvs.size(), line, "texture coordinate");
        if (slash2 != std::string_view::npos) {
            const std::string_view normal = rest.substr(slash2 + 1);
            if (normal.empty() || normal.find('/') != std::string_view::npos)
                throw ParseError{line, "bad face corner '" + std::string(token) + "'"};
            c.normal = Index(normal, _normals.size(), line, "normal");
        } else if (uv.empty()) {
            throw ParseError{line, "bad face corner '" + std::string(token) + "'"};
        }
        return c;
    }

    uint32_t VertexOf(const Corner& c) {
        // The next free index is stored along with the corner, so it must equal the vertex's place
        // when it is appended below. A cube with 8 positions and a normal per side ends up with 24
        // vertices, since each position meets three normals.
        auto [it, inserted] = _lookup.try_emplace(c, uint32_t(_vertices.size()));
        if (inserted) {
            Vertex v;
            v.position = _positions[size_t(c.position)];
            v.color = _colors[size_t(c.position)];
            if (c.uv >= 0) v.uv = _uvs[size_t(c.uv)];
            if (c.normal >= 0) v.normal = _normals[size_t(c.normal)];
            _vertices.push_back(v);
            _hasNormal.push_back(c.normal >= 0);
        }
        return it->second;
    }

    void FaceStatement(const std::vector<std::string_view>& t, int line) {
        if (t.size() < 4) throw ParseError{line, "a face needs at least 3 corners"};
        std::vector<uint32_t> corners;
        for (size_t i = 1; i < t.size(); ++i) corners.push_back(VertexOf(ParseCorner(t[i], line)));
        // Fan triangulation, winding reversed together with the mirrored x axis.
        for (size_t i = 1; i + 1 < corners.size(); ++i)
            _indices.insert(_indices.end(), {corners[0], corners[i + 1], corners[i]});
    }

    ObjResult Finish() {
        Mesh mesh(std::move(_vertices), std::move(_indices), std::string(_source));
        bool missing = false;
        for (bool has : _hasNormal) missing = missing || !has;
        if (missing) {
            // RecalculateNormals overwrites every normal, so it runs on a copy, and only the
            // vertices that came without one take its result. Copying keeps the vertex order,
            // which lets _hasNormal index both meshes.
            Mesh smooth = mesh;
            smooth.RecalculateNormals();
            std::vector<Vertex> vertices = mesh.Vertices();
            for (size_t i = 0; i < vertices.size(); ++i)
                if (!_hasNormal[i]) vertices[i].normal = smooth.Vertices()[i].normal;
            mesh.SetGeometry(std::move(vertices), std::vector<uint32_t>(mesh.Indices()));
        }
        ObjResult result;
        result.mesh = std::move(mesh);
        return result;
    }

    // A borrowed view: the caller's string must stay alive until Run has returned.
    std::string_view _source;
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec4> _colors;
    std::vector<glm::vec2> _uvs;
    std::vector<glm::vec3> _normals;
    std::vector<Vertex> _vertices;
    std::vector<bool> _hasNormal;
    std::vector<uint32_t> _indices;
    std::unordered_map<Corner, uint32_t, CornerHash> _lookup;
    std::set<std::string> _warned;
};

}  // namespace

ObjResult ParseObj(std::string_view text, std::string_view source) { return Parser(source).Run(text); }

ObjResult LoadObj(const std::string& path) {
    // Binary mode leaves line endings as they are in the file; Run strips the carriage returns
    // itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ObjResult result;
        result.error = path + ": cannot open file";
        ASH_LOG_ERROR("render", "OBJ {}", result.error);
        return result;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    // The path doubles as the source name, so it appears in error messages and becomes the mesh's
    // name.
    return ParseObj(contents.str(), path);
}

}  // namespace ash
