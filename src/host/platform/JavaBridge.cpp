// Java handles: calls go to the current back end; an object from a replaced back end is inert.
#include "host/platform/JavaBridge.h"

#include "host/core/Log.h"
#include "host/platform/Platform.h"

namespace host {

void JavaObject::call(std::string_view method, const std::vector<std::string>& args) const {
    PlatformServices& services = platform();
    if (!isNull() && owner_ != services.serial()) {
        hostLog("platform", "java.call " + className_ + "." + std::string(method) +
                                " ignored: the object belongs to replaced platform services");
        return;
    }
    services.javaCall(*this, method, args);
}

JavaClass::JavaClass(std::string className) : className_(std::move(className)) {
    platform().javaClass(className_);
}

JavaObject JavaClass::callStatic(std::string_view method) const {
    return platform().javaCallStatic(className_, method);
}

}  // namespace host
