// The exit-dialog plug-in, made on Android only.
#include "services/ExitDialog.h"

#include "host/platform/Platform.h"

namespace ExitDialog {

bool create(host::JavaClass& exitClass, host::JavaObject& exitClassObject) {
    if (!host::platform().isAndroid()) return false;
    exitClass = host::JavaClass(kClassName);
    exitClassObject = exitClass.callStatic("instance");
    exitClassObject.call("CreateExitDialog");
    return true;
}

}  // namespace ExitDialog
