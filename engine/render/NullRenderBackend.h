#pragma once
// A backend that draws nothing and records every call, for tests: what was
// drawn, with which texture, in which order, where.
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

struct RecordedDraw {
    std::string texture;  // the raster's or render texture's name; "" for a plain colour
    std::string target;   // the render texture drawn into; "" for the output
    int vertexCount = 0;
    int triangleCount = 0;
    Color color;    // of the first vertex
    Vec2 min, max;  // bounds in target pixels (top-left origin)
    Vec2 centre() const { return (min + max) * 0.5f; }
};

class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend(int width, int height) : width_(width), height_(height) {}

    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void SetTarget(const std::shared_ptr<RenderTexture>& target) override;
    void Clear(Color color) override;
    void DrawTriangles(const TextureSource& texture, const std::vector<Vertex>& vertices,
                       const std::vector<int>& indices) override;
    void Present() override { ++presents; }
    const char* kind() const override { return "null"; }

    std::vector<RecordedDraw> draws;  // every draw since the last Reset
    std::vector<Color> clears;
    int presents = 0;
    void Reset() {
        draws.clear();
        clears.clear();
        presents = 0;
    }
    // The draws whose texture name is `texture`, in order.
    std::vector<RecordedDraw> DrawsOf(const std::string& texture) const;

private:
    int width_, height_;
    std::string target_;
};

}  // namespace engine
