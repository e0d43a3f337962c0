#pragma once
// An axis-aligned box; a new one is unbounded on every side.
#include <limits>

#include "platform/scene/Registry.h"

namespace Mirel::Utils {

struct Boundaries {
    float xmin = -std::numeric_limits<float>::infinity();
    float xmax = std::numeric_limits<float>::infinity();
    float ymin = -std::numeric_limits<float>::infinity();
    float ymax = std::numeric_limits<float>::infinity();
    float zmin = -std::numeric_limits<float>::infinity();
    float zmax = std::numeric_limits<float>::infinity();

    // Lets components author a box as an embedded record; fields left out stay unbounded.
    static void Reflect(platform::TypeBuilder<Boundaries>& t) {
        t.Field("xmin", &Boundaries::xmin)
            .Field("xmax", &Boundaries::xmax)
            .Field("ymin", &Boundaries::ymin)
            .Field("ymax", &Boundaries::ymax)
            .Field("zmin", &Boundaries::zmin)
            .Field("zmax", &Boundaries::zmax);
    }
};

}  // namespace Mirel::Utils
