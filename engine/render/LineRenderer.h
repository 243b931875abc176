#pragma once
// A line drawing through points: `width` world units wide, round joins and
// ends. Points are local to the object unless `useWorldSpace`.
#include <vector>

#include "engine/render/Drawable.h"

namespace engine {

class LineRenderer : public Drawable {
public:
    std::vector<Vec3> points;
    bool useWorldSpace = false;
    bool loop = false;  // joins the last point back to the first
    float width = 0.1f;
    Color color = Color::White();

    void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
    void Draw(DrawList& list) override;

    static void Describe(TypeInfo<LineRenderer>& t) {
        t.Inherit<Drawable>()
            .Field("points", &LineRenderer::points)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("loop", &LineRenderer::loop)
            .Field("width", &LineRenderer::width)
            .Field("color", &LineRenderer::color);
    }
};

}  // namespace engine
