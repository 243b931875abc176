#pragma once
// The screen's size in pixels: the window's drawable size, or --screen headless.
// Screen coordinates have their origin at the bottom left, y up.
namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float aspect() { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
        ++version_;
    }
    // Bumped on every change, so layouts know when to recompute.
    static unsigned version() { return version_; }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline unsigned version_ = 0;
};

}  // namespace engine
