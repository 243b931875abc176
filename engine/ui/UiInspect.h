#pragma once
// What scripts and tests read of an interface object: where it is on the
// screen, and the state of its controls.
#include <optional>

#include "engine/core/TypeInfo.h"

namespace engine::ui {

// The screen point of an object with a rectangle transform (its rectangle's centre), if it has one.
std::optional<Vec2> UiScreenPoint(const SceneObject& o);
// The interface keys of an object that has them: "screen" ([x, y]), "alpha"
// (its canvas group's, else its graphic's), "text" (a text label),
// "sprite" (an image), "fill" (a filled image), "interactable" (a button or toggle), "isOn" (a toggle).
Json InspectUi(const SceneObject& o);

}  // namespace engine::ui
