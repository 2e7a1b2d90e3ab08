/*
 * Holds checked triangles on the CPU and copies them to GL buffers the first time Bind finds a
 * current context. Later binds in that context reuse the vertex array; a different context
 * triggers a new upload. The CPU copy stays, which is what makes that second upload possible.
 */
#include "platform/render/Mesh.h"

#include <cstddef>

#include <epoxy/gl.h>

#include "platform/engine/Log.h"
#include "platform/render/GpuContext.h"

namespace rs {

std::shared_ptr<Mesh> Mesh::Create(MeshData data, std::string name) {
    return std::shared_ptr<Mesh>(new Mesh(std::move(data), std::move(name)));
}

Mesh::Mesh(MeshData data, std::string name) : data_(std::move(data)), name_(std::move(name)) {
    // Validate drops triangles but no vertices, so vertices that no triangle uses still count in
    // the bounds below.
    if (!data_.Validate()) Log::Warning("mesh '{}': dropped triangles with out-of-range indices", name_);
    boundsMin_ = data_.BoundsMin();
    boundsMax_ = data_.BoundsMax();
}

Mesh::~Mesh() { Release(); }

void Mesh::Release() {
    if (context_ && GpuContext::Current() == context_) {
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ebo_) glDeleteBuffers(1, &ebo_);
    }
    vao_ = vbo_ = ebo_ = 0;
    context_ = nullptr;
}

bool Mesh::Bind() {
    if (data_.Empty()) return false;
    void* ctx = GpuContext::Current();
    if (!ctx) return false;
    // Vertex array names mean something only in the context that made them, so a change of context
    // forgets them and the upload below starts afresh.
    if (ctx != context_) {
        vao_ = vbo_ = ebo_ = 0;
        context_ = ctx;
    }
    if (vao_) {
        glBindVertexArray(vao_);
        return true;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array must be bound before the element buffer and the attribute pointers, because
    // it records both. That is why a later Bind needs only glBindVertexArray.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.vertices.size() * sizeof(Vertex)), data_.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.indices.size() * sizeof(std::uint32_t)), data_.indices.data(), GL_STATIC_DRAW);
    // Slots 0 to 3 carry position, normal, uv and occlusion; a shader drawing this mesh must read
    // them by the same numbers.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, occlusion)));
    return true;
}

}  // namespace rs
