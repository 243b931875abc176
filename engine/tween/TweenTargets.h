#pragma once
// What fade and fill tweens act on. Components with an alpha (images, canvas
// groups, text labels, skeletons) implement AlphaTarget; filled images
// implement FillTarget. A component that implements one of these is found by
// the tween animation component on its object, and a tween of it dies with it.
namespace engine {

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

class FillTarget {
public:
    virtual ~FillTarget() = default;
    virtual float GetFillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};

}  // namespace engine
