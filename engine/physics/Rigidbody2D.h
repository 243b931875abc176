#pragma once
// Optional on an object with 2D colliders. Without one (or Kinematic/Static)
// the colliders follow their transform every frame; Dynamic hands the object
// to the simulation: gravity moves it, solid colliders stop it, and its
// transform follows the body.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr std::pair<RigidbodyType2D, const char*> values[] = {{RigidbodyType2D::Dynamic, "Dynamic"},
                                                                         {RigidbodyType2D::Kinematic, "Kinematic"},
                                                                         {RigidbodyType2D::Static, "Static"}};
};

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1.0f;

    static void Describe(TypeInfo<Rigidbody2D>& t) {
        t.Field("bodyType", &Rigidbody2D::bodyType).Field("gravityScale", &Rigidbody2D::gravityScale);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
