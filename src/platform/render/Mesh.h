#pragma once
// A mesh ready to draw: the CPU triangles plus their GL buffers, made on first draw in the
// current context (so scene builders can create meshes with no window, headless).
#include <memory>
#include <string>

#include "platform/render/MeshData.h"

namespace rs {

class Mesh {
public:
    // Invalid indices are dropped with a warning naming the mesh.
    static std::shared_ptr<Mesh> Create(MeshData data, std::string name = "mesh");
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const MeshData& Data() const { return data_; }
    const std::string& Name() const { return name_; }
    glm::vec3 BoundsMin() const { return boundsMin_; }
    glm::vec3 BoundsMax() const { return boundsMax_; }
    int IndexCount() const { return static_cast<int>(data_.indices.size()); }
    // Uploads if needed and binds the vertex array. False without a GL context or triangles.
    bool Bind();

private:
    Mesh(MeshData data, std::string name);
    void Release();

    MeshData data_;
    std::string name_;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    void* context_ = nullptr;
};

}  // namespace rs
