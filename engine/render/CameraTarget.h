#pragma once
// Put beside a Camera: the camera draws into this render texture instead of
// the screen (before the screen's cameras, so the screen can show the result).
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class CameraTarget : public Component {
public:
    std::shared_ptr<RenderTexture> texture;
    static void Describe(TypeInfo<CameraTarget>& t) { t.Field("texture", &CameraTarget::texture); }
};

}  // namespace engine
