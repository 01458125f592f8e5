// The aeroplane ray test and its success and failure sequences.
#include "air/AeroplaneFunctions.h"

#include <string>

#include "air/AirEndings.h"
#include "flow/Effects.h"
#include "flow/GameDialogs.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"

HOST_REGISTER_COMPONENT(AeroplaneFunctions, "AeroplaneFunctions");
HOST_REGISTER_COMPONENT(AeroplaneFunctions1, "AeroplaneFunctions1");

void AeroplaneWatch::Update() {
    const host::Vector3 axis = variant_.upAxis ? transform().up() : transform().forward();
    const host::Vector3 origin = transform().position() + frontoffSets;
    hit = {};
    if (!host::Physics::raycast(scene(), origin, axis, hit, kReach)) return;
    const host::Object* met = hit.object();
    if (!met) return;
    // Copied now: the steps below may switch the object off.
    const std::string tag = met->tag;
    const std::string name = met->name;
    host::debugLog("My DST" + tag);
    host::debugLog("My Fail" + name);
    if (tag == "lvlcmplt") {
        reachGoal();
    } else if (tag != "ground") {
        crash(name);
    }
}

void AeroplaneWatch::reachGoal() {
    if (completing_) return;
    completing_ = true;
    hide(destination);
    hide(arrow);
    StartCoroutine(LevelComplete());
}

void AeroplaneWatch::crash(const std::string& name) {
    if (failing_) return;
    failing_ = true;
    host::debugLog(name);
    StartCoroutine(LevelFailed());
}

void AeroplaneWatch::hide(const host::Ref<host::Object>& field) {
    if (!field) return faults_.notSet(*this, field);
    field->setActive(false);
}

host::Routine AeroplaneWatch::LevelComplete() {
    co_await host::Wait(variant_.successWait);
    if (variant_.freezesOnSuccess) host::time().timeScale = 0;
    if (GameDialogs* dialogs = air::dialogHost(*this, faults_)) dialogs->Dia_Success();
}

host::Routine AeroplaneWatch::LevelFailed() {
    co_await host::Wait(0.1f);
    hide(arrow);
    spawnBlast();
    co_await host::Wait(1.0f);
    if (variant_.destroysPlane) {
        // Destruction waits for the end of the frame, so this sequence still finishes even
        // when it runs on the plane itself.
        if (plane)
            scene().destroy(*plane);
        else
            faults_.notSet(*this, "plane");
    }
    host::time().timeScale = 0;
    if (GameDialogs* dialogs = air::dialogHost(*this, faults_)) dialogs->Dia_Failed();
}

void AeroplaneWatch::spawnBlast() {
    if (!blast) return faults_.notSet(*this, blast);
    if (!blastpos) return faults_.notSet(*this, blastpos);
    const host::Transform& at = blastpos->transform();
    // The template is usually an inactive object of the scene: the copy goes off visibly.
    scene().instantiate(*blast, at.position(), at.rotation()).setActive(true);
    flow::explosionEffect(scene(), at.position());
}
