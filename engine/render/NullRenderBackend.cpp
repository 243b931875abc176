/*
 * Stands in for a real renderer by summing up each batch it is given. SetTarget stores the
 * target's name, and the draws that follow are labelled with it until the next SetTarget. Nothing
 * is rasterised, so the bounds come from vertex positions alone and are not clipped to the target.
 */
#include "engine/render/NullRenderBackend.h"

#include <limits>

#include "engine/render/RenderTexture.h"

namespace engine {

void NullRenderBackend::SetTarget(const std::shared_ptr<RenderTexture>& target) {
    target_ = target ? target->name() : "";
}

void NullRenderBackend::Clear(Color color) { clears.push_back(color); }

void NullRenderBackend::DrawTriangles(const TextureSource& texture, const std::vector<Vertex>& vertices,
                                      const std::vector<int>& indices) {
    // Empty batches leave no record, so `draws` counts only calls with something in them.
    if (vertices.empty() || indices.empty()) return;
    RecordedDraw d;
    d.texture = texture.name();
    d.target = target_;
    d.vertexCount = static_cast<int>(vertices.size());
    d.triangleCount = static_cast<int>(indices.size() / 3);
    d.color = vertices.front().color;
    // The bounds start inside out, so the first vertex sets both corners.
    const float inf = std::numeric_limits<float>::infinity();
    d.min = {inf, inf};
    d.max = {-inf, -inf};
    for (const Vertex& v : vertices) {
        d.min = {std::min(d.min.x, v.position.x), std::min(d.min.y, v.position.y)};
        d.max = {std::max(d.max.x, v.position.x), std::max(d.max.y, v.position.y)};
    }
    draws.push_back(d);
}

std::vector<RecordedDraw> NullRenderBackend::DrawsOf(const std::string& texture) const {
    std::vector<RecordedDraw> out;
    for (const auto& d : draws)
        if (d.texture == texture) out.push_back(d);
    return out;
}

}  // namespace engine
