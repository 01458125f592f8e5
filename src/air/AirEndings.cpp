// The dialog host lookup of the air missions.
#include "air/AirEndings.h"

#include "flow/GameDialogs.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"

namespace air {

// Resolves the host afresh on each call, in two steps that fail apart: no tagged object, or one
// without GameDialogs. Either way it reports against `self` and returns null, so callers test the
// result.
GameDialogs* dialogHost(const host::Behaviour& self, host::FaultOnce& faults) {
    host::Object* host = self.scene().findWithTag("MainCamera");
    if (!host) {
        faults.report(self, "", "finds no active object tagged \"MainCamera\" (the dialog host)");
        return nullptr;
    }
    auto* dialogs = host->getComponent<GameDialogs>();
    if (!dialogs)
        faults.report(self, "", "finds no GameDialogs on the dialog host '" + host->path() + "'");
    return dialogs;
}

}  // namespace air
