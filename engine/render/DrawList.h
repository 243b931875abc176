#pragma once
// What one camera (or one overlay) draws this frame, collected and then sorted:
// by drawing order (sortingOrder), then by depth (farther first: larger z, as
// cameras look along +z), then by scene order, then by the order of submission
// within one drawable (a skeleton's slots, a particle system's quads).
//
// Drawables submit in world units; the list maps them to the target's pixels.
// A skeleton, say, submits each posed attachment as a sprite quad:
//
//   void SkeletonRenderer::Draw(engine::DrawList& list) {
//       for (const Slot& s : drawOrder)
//           list.AddSpriteQuad(*s.sprite, s.worldCorners, s.color);   // in slot order
//   }
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextRasteriser.h"

namespace engine {

class Sprite;
class RenderTexture;

// How world points land on the target: an orthographic view, centre and half height in world units.
struct View {
    Vec2 centre{0, 0};
    float halfHeight = 5;
    int targetWidth = 1, targetHeight = 1;

    // Target pixels per world unit.
    float pixelsPerUnit() const { return static_cast<float>(targetHeight) / (2 * halfHeight); }
    // Target pixels, origin top left, y down.
    Vec2 ToPixels(Vec3 world) const {
        const float k = pixelsPerUnit();
        return {(world.x - centre.x) * k + targetWidth * 0.5f, targetHeight * 0.5f - (world.y - centre.y) * k};
    }
};

class DrawList {
public:
    void Begin(const View& view);
    const View& view() const { return view_; }

    // The keys of what is submitted next (the draw system sets them per drawable).
    void SetKey(int sortingOrder, float z, int sceneIndex);

    // Triangles in target pixels.
    void AddTriangles(TextureSource texture, std::vector<Vertex> vertices, std::vector<int> indices);
    // A quad in world units: corners bottom left, bottom right, top right, top left.
    void AddQuad(TextureSource texture, const Vec3 (&corners)[4], Color color, Vec2 uvMin = {0, 0},
                 Vec2 uvMax = {1, 1});
    // A sprite stretched over a world quad, rasterised at the size the quad covers on the target.
    void AddSpriteQuad(Sprite& sprite, const Vec3 (&corners)[4], Color color, bool flipX = false, bool flipY = false);
    // A sprite about its centre, placed by `localToWorld`: `size` local units
    // across, or its native size over its pixels per unit when `size` is zero.
    void AddSprite(Sprite& sprite, const Mat4& localToWorld, Color color, bool flipX = false, bool flipY = false,
                   Vec2 size = {0, 0});
    // Text whose line is `lineHeight` world units tall, anchored at the local origin
    // (left edge, centre or right edge by alignment; centred vertically).
    void AddText(const std::string& text, const TextStyle& style, float lineHeight, const Mat4& localToWorld,
                 Color color);

    // Draws everything on the backend, sorted (or in submission order), and empties the list.
    void Flush(RenderBackend& backend, bool sorted = true);
    std::size_t size() const { return items_.size(); }

    // Whether pixel bounds touch the target at all (what lies wholly outside is not rasterised).
    bool Visible(Vec2 min, Vec2 max) const;

private:
    struct Item {
        int order;
        float z;
        int sceneIndex;
        int seq;
        TextureSource texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    View view_;
    int order_ = 0, sceneIndex_ = 0, seq_ = 0;
    float z_ = 0;
    std::vector<Item> items_;
};

}  // namespace engine
