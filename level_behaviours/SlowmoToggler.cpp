/*
 * Sets the global time scale to 0.25 or 1 when its one reflected method is called.
 */
#include "level_behaviours/SlowmoToggler.h"

#include "platform/core/Time.h"

namespace Code::Utils {

void SlowmoToggler::Slowmo(bool slowmo) { platform::Time::setTimeScale(slowmo ? kSlowTimeScale : 1.0f); }

void SlowmoToggler::Reflect(platform::TypeBuilder<SlowmoToggler>& t) { t.Method("Slowmo", &SlowmoToggler::Slowmo); }

}  // namespace Code::Utils
