#include "platform/ui/Graphic.h"

#include <algorithm>

namespace platform {

namespace {
// Never destroyed: a graphic may outlive the other statics at exit.
std::vector<Graphic*>& AllGraphics() {
    static auto* all = new std::vector<Graphic*>;
    return *all;
}
}  // namespace

Graphic::Graphic() { AllGraphics().push_back(this); }
Graphic::~Graphic() { std::erase(AllGraphics(), this); }
const std::vector<Graphic*>& Graphic::All() { return AllGraphics(); }

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace platform
