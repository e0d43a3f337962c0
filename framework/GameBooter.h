#pragma once
// Boots every scene load: on its first frame it loads the saved record (creating it on the first
// run) and raises BootGame with it.
#include "framework/DataBehaviour.h"

namespace Mirel {

class GameBooter : public DataBehaviour<> {
public:
    static void Reflect(platform::TypeBuilder<GameBooter>& t) { t.Base<DataBehaviour<>>(); }

protected:
    // Loads or creates the record into Data()->currentUserData, then raises BootGame. A stored
    // record that isn't a valid UserData is quarantined (moved aside with a warning) and the game
    // starts again from level 0.
    void Start() override;
};

}  // namespace Mirel
