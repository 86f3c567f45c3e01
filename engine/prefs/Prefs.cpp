#include "engine/prefs/Prefs.h"

namespace engine {

PrefsStore& Prefs::Store() {
    // Never destroyed: a static destructor running after other statics could not log.
    static PrefsStore* store = new PrefsStore();
    return *store;
}

}  // namespace engine
