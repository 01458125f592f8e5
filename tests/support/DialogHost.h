// The dialog host of a level built in code for a test: an object tagged "MainCamera" with
// GameDialogs and its success, failure and backdrop panels (hidden), as the missions expect.
#pragma once

#include <stdexcept>
#include <string>

#include "flow/GameDialogs.h"
#include "host/core/Scene.h"
#include "host/render/Camera.h"

namespace testing_support {

struct DialogHostOptions {
    std::string name = "Main Camera";
    bool tagged = true;
    bool camera = false;         // a camera component on it
    bool cameraEnabled = false;  // and whether that camera is on (the walking camera)
};

inline host::Object& makeDialogHost(host::Scene& scene, const DialogHostOptions& o = {}) {
    host::Object& h = scene.createObject(o.name);
    if (o.tagged) h.tag = "MainCamera";
    if (o.camera) h.addComponent<host::Camera>().setEnabled(o.cameraEnabled);
    auto& d = h.addComponent<GameDialogs>();
    for (auto [field, panel] : {std::pair{&GameDialogs::success, "success"},
                                std::pair{&GameDialogs::failed, "failed"},
                                std::pair{&GameDialogs::allBG, "allBG"}}) {
        host::Object& p = scene.createObject(panel, &h);
        p.setActive(false);
        d.*field = p.ref();
    }
    return h;
}

inline host::Object& childNamed(host::Object& o, const std::string& name) {
    for (host::Transform* c : o.transform().children())
        if (c->object().name == name) return c->object();
    throw std::runtime_error("no child " + name);
}

inline bool successShown(host::Object& dialogHost) {
    return childNamed(dialogHost, "success").activeSelf();
}
inline bool failureShown(host::Object& dialogHost) {
    return childNamed(dialogHost, "failed").activeSelf();
}

}  // namespace testing_support
