#pragma once
// Connects the interface canvas to the rest of the engine: the pointer comes
// from engine::Input, text is measured and drawn through the render layer's
// text rasteriser, sprites' native sizes come from the render layer's sprites,
// canvases draw as an overlay after the world (by their sorting order), and
// scripts find interface objects on the screen.
namespace engine {
class Engine;
}

namespace engine::ui {

class UiSystem;

// Installs the interface system wired to input and drawing (either may be
// missing: then that side stays idle). Returns the system.
UiSystem& InstallUi(Engine& engine);

}  // namespace engine::ui
