#pragma once
#include <string>
#include <string_view>

namespace ash {

class GpuDevice;

/// A linked GPU program (RAII; move-only). Needs the current GL context for its whole life.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles both stages behind the device's preamble and links them. On failure the compiler's log is
    /// written under "render" with `name`, and the result is invalid.
    static ShaderProgram Build(const GpuDevice& device, std::string_view name, std::string_view vertexSource,
                               std::string_view fragmentSource);

    bool IsValid() const { return _id != 0; }
    unsigned Id() const { return _id; }
    const std::string& Name() const { return _name; }
    /// Location of a uniform, -1 when the program has none of that name (or the compiler removed it).
    int Location(const char* uniform) const;
    void Use() const;

private:
    unsigned _id = 0;
    std::string _name;
};

}  // namespace ash
