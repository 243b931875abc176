/*
 * Reports the object to the current physics world when its Rigidbody2D is enabled or disabled,
 * since its body depends on that.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(Rigidbody2D);

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodySettingsChanged(&gameObject());
}
void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodySettingsChanged(&gameObject());
}

}  // namespace engine
