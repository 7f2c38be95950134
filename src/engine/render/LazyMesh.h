#pragma once
// A renderer's mesh, made by its builder when first read: scenery that nothing draws (a run
// without a window) costs nothing to build. Reads like the std::shared_ptr<const Mesh> it holds.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/render/Mesh.h"

namespace engine {

class LazyMesh {
public:
    using Builder = std::function<Mesh()>;

    LazyMesh() = default;
    LazyMesh(std::nullptr_t) {}
    LazyMesh(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}
    LazyMesh(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
    // Built once, on the first read; the builder is dropped then.
    static LazyMesh deferred(Builder build)
    {
        LazyMesh m;
        m.build_ = std::move(build);
        return m;
    }

    const std::shared_ptr<const Mesh>& get() const
    {
        if (build_) {
            Builder build = std::move(build_);
            build_ = nullptr;
            mesh_ = std::make_shared<const Mesh>(build());
        }
        return mesh_;
    }
    operator const std::shared_ptr<const Mesh>&() const { return get(); }
    const Mesh* operator->() const { return get().get(); }
    const Mesh& operator*() const { return *get(); }
    // A builder counts as a mesh: checking for one builds nothing.
    explicit operator bool() const { return build_ || mesh_; }
    bool built() const { return !build_; }

private:
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable Builder build_;
};

}  // namespace engine
