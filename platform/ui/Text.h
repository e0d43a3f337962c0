#pragma once
// A UI label. Screen-space texts lay out in their rectangle; world-space texts (worldSpace) are
// placed by their transform in the 3D world and never catch pointers.
#include <string>

#include "platform/scene/HandlerList.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Graphic {
public:
    int fontSize = 48;  // canvas units (world-space texts: hundredths of a world unit)
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool worldSpace = false;

    // Raised after a SetText that changed the string (not for the value a data file sets).
    static inline HandlerList<const Text&> OnTextChanged;

    const std::string& text() const { return text_; }
    // Sets the string; announces it through OnTextChanged only when it differs.
    void SetText(std::string value);

    bool IsRaycastable() const override { return raycastTarget && !worldSpace; }

    static void Reflect(TypeBuilder<Text>& t);

private:
    std::string text_;
};

}  // namespace platform
