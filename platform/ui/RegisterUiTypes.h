#pragma once
namespace platform {
class Registry;
// Registers the UI components: Canvas, RectLayout, Graphic, Image, Text, Panel, Button, Slider.
void RegisterUiTypes(Registry& registry);
}  // namespace platform
