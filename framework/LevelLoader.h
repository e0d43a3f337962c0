#pragma once
// Creates the level for the saved level number at every boot, looping over the tail of the level
// list once it is exhausted, and then announces that the level is in place.
#include "framework/DataBehaviour.h"
#include "framework/UserData.h"

namespace Code::Base {

class LevelLoader : public Mirel::DataBehaviour<> {
public:
    // Creates the level for `levelNo` when automatic loading is on, then raises BootGameCompleted
    // (always, also when no level could be created).
    void LoadLevel(int levelNo);

    // The template index the loop rule gives a level number: the first pass in order, then the
    // tail from `loopLevel` on, entered at loopLevel + (count - 1) % (count - loopLevel).
    // -1 when the rule can't apply (count <= 0, loopLevel outside 0..count-1, levelNo < 0).
    static int TemplateIndex(int levelNo, int count, int loopLevel);

    static void Reflect(platform::TypeBuilder<LevelLoader>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MirelEventsOnOnBootGame(const Mirel::UserData& obj);
    int CreateLevel(int levelNo);  // the list index of the level created, or -1
};

}  // namespace Code::Base
