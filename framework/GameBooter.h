#pragma once
// Boots every scene load: on its first frame it loads the saved record (creating it on the first
// run) and raises BootGame with it.
#include "framework/DataBehaviour.h"

namespace Mirel {

class GameBooter : public DataBehaviour<> {
public:
    static void Reflect(platform::TypeBuilder<GameBooter>& t) { t.Base<DataBehaviour<>>(); }

    // The saved record, created with level 0 on the first run. A stored record that isn't a
    // valid UserData is quarantined (moved aside with a warning) and replaced by a level-0 one.
    static UserData LoadRecord();

protected:
    // Loads or creates the record (LoadRecord) into Data()->currentUserData, then raises BootGame.
    void Start() override;
};

}  // namespace Mirel
