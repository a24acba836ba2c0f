/*
 * Creates, fills, binds and deletes GL buffer and vertex array names, each held by one owning
 * object. A move hands the name over and leaves 0 behind, and deletion is skipped for 0, so a name
 * is deleted once. Deletion calls GL directly, so the context must still be current when an owner
 * dies or is assigned over.
 */
#include "engine/render/GpuBuffer.h"

#include <epoxy/gl.h>

#include <utility>

namespace ash {
namespace {
GLenum Target(BufferKind kind) { return kind == BufferKind::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER; }
}  // namespace

GpuBuffer::GpuBuffer(BufferKind kind, BufferUsage usage) : _kind(kind), _usage(usage) { glGenBuffers(1, &_id); }

GpuBuffer::~GpuBuffer() {
    if (_id) glDeleteBuffers(1, &_id);
}

GpuBuffer::GpuBuffer(GpuBuffer&& other) noexcept
    : _id(std::exchange(other._id, 0u)), _kind(other._kind), _usage(other._usage), _size(other._size) {}

GpuBuffer& GpuBuffer::operator=(GpuBuffer&& other) noexcept {
    if (this != &other) {
        // The old name has to be deleted before it is overwritten, or its storage would leak.
        if (_id) glDeleteBuffers(1, &_id);
        _id = std::exchange(other._id, 0u);
        _kind = other._kind;
        _usage = other._usage;
        _size = other._size;
    }
    return *this;
}

void GpuBuffer::Upload(const void* data, size_t bytes) {
    // Binding an index buffer also attaches it to the vertex array bound at that moment.
    glBindBuffer(Target(_kind), _id);
    glBufferData(Target(_kind), GLsizeiptr(bytes), data, _usage == BufferUsage::Static ? GL_STATIC_DRAW : GL_STREAM_DRAW);
    _size = bytes;
}

void GpuBuffer::Bind() const { glBindBuffer(Target(_kind), _id); }

VertexArray::VertexArray() { glGenVertexArrays(1, &_id); }

VertexArray::~VertexArray() {
    if (_id) glDeleteVertexArrays(1, &_id);
}

VertexArray::VertexArray(VertexArray&& other) noexcept : _id(std::exchange(other._id, 0u)) {}

VertexArray& VertexArray::operator=(VertexArray&& other) noexcept {
    if (this != &other) {
        if (_id) glDeleteVertexArrays(1, &_id);
        _id = std::exchange(other._id, 0u);
    }
    return *this;
}

void VertexArray::Bind() const { glBindVertexArray(_id); }

}  // namespace ash
