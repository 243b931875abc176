#pragma once
// The notice shown while the store holds changes it could not write (the
// device's storage is full): the player's progress is at risk until space is
// freed. It has no button; it goes away by itself once the changes have landed.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

class StorageFullNotice : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _banner;

    static void Describe(engine::TypeInfo<StorageFullNotice>& t);

protected:
    void Update() override;
};
