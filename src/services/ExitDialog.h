// The native exit dialog of the Android build: a Java plug-in created by the level list and by
// every countdown start-up.
#pragma once

#include "host/platform/JavaBridge.h"

namespace ExitDialog {

inline constexpr const char* kClassName = "com.corvane.exitdialog.MainActivity";

// On Android: makes the plug-in's class handle, gets its "instance" and calls
// "CreateExitDialog" on it, keeping both handles in the caller's fields. Elsewhere it does
// nothing and returns false.
bool create(host::JavaClass& exitClass, host::JavaObject& exitClassObject);

}  // namespace ExitDialog
