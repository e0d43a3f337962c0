#pragma once
// Feedback players under short tags ("collision", "trigger", ...), played or reset by tag. Tags
// match without regard to letter case and the first matching entry wins; a tag no entry bears is
// reported as an error line "<object name> tag not match = <tag>" and otherwise ignored.
#include <string>
#include <vector>

#include "framework/DataBehaviour.h"
#include "level_behaviours/MirelFeedbacks.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class MirelFeel : public Mirel::DataBehaviour<> {
public:
    std::vector<MirelFeedbacks> feedbacks;

    // The editor's icon name for the component; nothing at run time reads it.
    std::string EditorIconPath() const { return "mirel"; }

    // Plays the feedback player of the first entry tagged `tag` (skipped when it is unset).
    void Play(std::string tag);
    // Resets the feedback player of the first entry tagged `tag` (skipped when it is unset).
    void Revert(std::string tag);

    static void Reflect(platform::TypeBuilder<MirelFeel>& t);

private:
    // The first entry whose tag equals `tag` ignoring case; logs the mismatch and gives nullptr.
    const MirelFeedbacks* Find(const std::string& tag);
};

}  // namespace Code::Utils
