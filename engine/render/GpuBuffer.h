#pragma once
#include <cstddef>

namespace ash {

enum class BufferKind : unsigned char { Vertex, Index };
/// Static: written once, drawn many times. Stream: rewritten every frame.
enum class BufferUsage : unsigned char { Static, Stream };

/// A GPU vertex or index buffer (RAII; move-only). Needs the current GL context for its whole life.
class GpuBuffer {
public:
    GpuBuffer(BufferKind kind, BufferUsage usage);
    ~GpuBuffer();
    GpuBuffer(GpuBuffer&& other) noexcept;
    GpuBuffer& operator=(GpuBuffer&& other) noexcept;
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    /// Replaces the whole contents with `bytes` bytes (the old storage is orphaned, so a draw still reading
    /// it is not waited for). Leaves the buffer bound.
    void Upload(const void* data, size_t bytes);
    void Bind() const;

    unsigned Id() const { return _id; }
    size_t SizeBytes() const { return _size; }

private:
    unsigned _id = 0;
    BufferKind _kind;
    BufferUsage _usage;
    size_t _size = 0;
};

/// A vertex array object (RAII; move-only): the attribute layout of one mesh.
class VertexArray {
public:
    VertexArray();
    ~VertexArray();
    VertexArray(VertexArray&& other) noexcept;
    VertexArray& operator=(VertexArray&& other) noexcept;
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    void Bind() const;
    unsigned Id() const { return _id; }

private:
    unsigned _id = 0;
};

}  // namespace ash
