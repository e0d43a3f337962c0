/*
 * Stores a label's string and announces a change only after the new text is in place, so listeners
 * reading text() see it.
 */
#include "platform/ui/Text.h"

namespace platform {

void Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    OnTextChanged.Raise(*this);
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize, Range{1, 1000})
        .Field("alignment", &Text::alignment)
        .Field("worldSpace", &Text::worldSpace)
        .Method("SetText", &Text::SetText);
}

}  // namespace platform
