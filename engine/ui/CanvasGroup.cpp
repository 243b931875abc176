/*
 * Applies ENGINE_COMPONENT to CanvasGroup, whose methods are defined inline in its header.
 */
#include "engine/ui/CanvasGroup.h"
namespace engine::ui {
ENGINE_COMPONENT(CanvasGroup);
}
