/*
 * Each frame turns the object along the config's throwDirection, whose height PlayerController
 * updates from the current ball's size while a finger touches.
 */
#include "player/DirectionArrow.h"

#include "platform/render/LineRenderer.h"
#include "platform/scene/Transform.h"

namespace Code {

void DirectionArrow::Awake() { lineRenderer = GetComponent<platform::LineRenderer>(); }

void DirectionArrow::Update() {
    transform().setRotation(platform::Quaternion::LookRotation(Data()->config.throwDirection));
    lineRenderer->setEnabled(false);
}

void DirectionArrow::Reflect(platform::TypeBuilder<DirectionArrow>& t) { t.Base<Mirel::DataBehaviour<>>(); }

}  // namespace Code
