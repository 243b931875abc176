#pragma once
// The base of everything a camera draws in the world: sprites, lines,
// particles, text, and the skeleton player's renderer. Each frame the draw
// system asks every active drawable, in scene order, to submit what it shows;
// the list then sorts by `sortingOrder`, depth and scene order.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/DrawList.h"

namespace engine {

class Drawable : public Component {
public:
    int sortingOrder = 0;  // higher draws later, on top

    // Submit this frame's triangles; keys (order, z, scene order) are set already.
    virtual void Draw(DrawList& list) = 0;

    static void Describe(TypeInfo<Drawable>& t) {
        // "order" is the short name templates may use for the same field.
        t.Field("sortingOrder", &Drawable::sortingOrder).Field("order", &Drawable::sortingOrder);
    }
};

}  // namespace engine
