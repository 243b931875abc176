/*
 * Measures the picture and adds it to the draw list under the object's transform. Both methods
 * test the render texture before the sprite, so the size reported belongs to the picture drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer);

Vec2 SpriteRenderer::size() const {
    if (texture)
        return Vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height())) /
               (pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f);
    if (!sprite || sprite->missing()) return {0, 0};
    // A positive value here overrides the sprite's own: 200 x 100 native pixels at 50 per unit
    // measure 4 x 2.
    return pixelsPerUnit > 0 ? sprite->nativeSize() / pixelsPerUnit : sprite->worldSize();
}

void SpriteRenderer::Draw(DrawList& list) {
    const Mat4& m = transform().localToWorldMatrix();
    if (texture) {
        const Vec2 half = size() * 0.5f;
        const Vec3 corners[4] = {m.MultiplyPoint({-half.x, -half.y, 0}), m.MultiplyPoint({half.x, -half.y, 0}),
                                 m.MultiplyPoint({half.x, half.y, 0}), m.MultiplyPoint({-half.x, half.y, 0})};
        Vec2 uvMin{0, 0}, uvMax{1, 1};
        // Swapping texture coordinates mirrors the picture while the corners stay in place.
        if (flipX) std::swap(uvMin.x, uvMax.x);
        if (flipY) std::swap(uvMin.y, uvMax.y);
        list.AddQuad(TextureSource{nullptr, texture}, corners, color, uvMin, uvMax);
        return;
    }
    if (sprite) list.AddSprite(*sprite, m, color, flipX, flipY, size());
}

}  // namespace engine
