#include "platform/render/MeshRenderer.h"

namespace platform {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color).Field("castShadow", &MeshRenderer::castShadow);
}

}  // namespace platform
