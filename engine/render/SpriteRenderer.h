#pragma once
// Draws a sprite (or a render texture) at its object's transform. Its size is
// the picture's native size over its pixels per unit (100 by default), times
// the transform's scale; the colour tints it and its alpha fades it.
#include "engine/render/Drawable.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Drawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    // When set, shown instead of the sprite (a camera's or a video's picture).
    std::shared_ptr<RenderTexture> texture;
    // Native pixels per world unit; 0 takes the sprite's own (100).
    float pixelsPerUnit = 0;

    // Size in local units, before the transform's scale (zero with nothing to show).
    Vec2 size() const;
    void Draw(DrawList& list) override;

    static void Describe(TypeInfo<SpriteRenderer>& t) {
        t.Inherit<Drawable>()
            .Field("sprite", &SpriteRenderer::sprite)
            .Field("color", &SpriteRenderer::color)
            .Field("flipX", &SpriteRenderer::flipX)
            .Field("flipY", &SpriteRenderer::flipY)
            .Field("texture", &SpriteRenderer::texture)
            .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    }
};

}  // namespace engine
