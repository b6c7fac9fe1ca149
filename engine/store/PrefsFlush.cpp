/*
 * Starts the flush as a pause begins; resuming does nothing.
 */
#include "engine/store/PrefsFlush.h"

#include "engine/store/Prefs.h"

namespace eng {

void PrefsFlush::ApplicationPause(bool paused) {
    if (paused) Prefs::Flush();
}

}  // namespace eng
