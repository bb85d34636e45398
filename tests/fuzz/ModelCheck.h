#pragma once
// What the model reader keeps for any bytes at all: it never crashes or throws, always answers a model,
// names the problem when it answers the placeholder, and answers only trees and meshes whose every index
// is in range. The fuzz target and the corpus test both check it.
#include <span>
#include <string>

#include "engine/render/Model.h"

namespace model_fuzz {

/// What went wrong with `bytes`, or an empty text when the reader behaved.
inline std::string modelFault(std::span<const std::uint8_t> bytes) {
    std::shared_ptr<const engine::Model> model;
    try {
        model = engine::Model::fromBytes(bytes, "fuzz");
    } catch (const std::exception& e) {
        return std::string("threw: ") + e.what();
    }
    if (!model) return "answered no model";
    if (model->isPlaceholder() && model->error().empty()) return "a placeholder without a reason";
    const auto& nodes = model->nodes();
    const std::size_t count = nodes.size();
    for (int r : model->roots())
        if (r < 0 || std::size_t(r) >= count || nodes[std::size_t(r)].parent != -1) return "a bad root";
    for (std::size_t i = 0; i < count; ++i) {
        const engine::ModelNode& n = nodes[i];
        if (n.mesh >= int(model->meshes().size())) return "a node draws a mesh that does not exist";
        if (n.parent >= int(count)) return "a node's parent does not exist";
        for (int c : n.children)
            if (c < 0 || std::size_t(c) >= count || nodes[std::size_t(c)].parent != int(i))
                return "a node's child does not exist or has another parent";
    }
    for (const engine::ModelMesh& mesh : model->meshes())
        for (const engine::ModelPart& part : mesh.parts) {
            if (!part.mesh) return "a mesh part without vertex data";
            if (part.material >= int(model->materials().size())) return "a part's material does not exist";
            const engine::MeshData& d = *part.mesh;
            if (d.indices.size() % 3) return "indices that are not whole triangles";
            for (std::uint32_t index : d.indices)
                if (index >= d.positions.size()) return "an index past the vertices";
            if (d.normals.size() != d.positions.size()) return "normals and positions differ in number";
            if (!d.uvs.empty() && d.uvs.size() != d.positions.size()) return "uvs and positions differ";
            if (!d.colors.empty() && d.colors.size() != d.positions.size())
                return "colours and positions differ";
        }
    return {};
}

} // namespace model_fuzz
