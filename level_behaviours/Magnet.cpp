/*
 * Supplies the settings and the centre, while the global helper class of the same name does the
 * pulling.
 */
#include "level_behaviours/Magnet.h"

#include "level_behaviours/MagnetGrab.h"
#include "platform/scene/Transform.h"

namespace Code::Utils {

// The leading :: is needed: inside this class a plain Magnet means the component itself.
void Magnet::Grab(platform::Vector3 position) {
    ::Magnet grab;
    grab.forceMode = forceMode;
    grab.Grab(position, radius, force, layerMask);
}

void Magnet::Update() { Grab(transform().position()); }

void Magnet::Reflect(platform::TypeBuilder<Magnet>& t) {
    t.Field("forceMode", &Magnet::forceMode)
        .Field("layerMask", &Magnet::layerMask)
        .Field("radius", &Magnet::radius)
        .Field("force", &Magnet::force)
        .Method("Grab", &Magnet::Grab);
}

}  // namespace Code::Utils
