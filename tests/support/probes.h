// Test components that record their lifecycle calls, and a small data asset,
// used by the engine's own tests and fixtures (registered as "Probe" and "ProbeData").
#pragma once

#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/scene/scene.h"

namespace testing_support {

// Every callback of every Probe of the running engine, in order: "Awake:name", "Start:name", ...
std::vector<std::string>& ProbeCalls();

class Probe : public platform::Behaviour {
public:
    int value = 0;
    platform::Ref<platform::SceneObject> target;
    platform::Ref<platform::SceneObject> self;
    int updates = 0;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        ++updates;
        Record("Update");
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void Ping() { Record("Ping"); }

    static void DescribeFields(platform::FieldList<Probe>& f) {
        f.Add("value", &Probe::value).Range(INT32_MIN, INT32_MAX);
        f.Add("target", &Probe::target);
        f.Add("self", &Probe::self);
        f.Operation("Ping", &Probe::Ping);
    }

private:
    void Record(const char* what) { ProbeCalls().push_back(std::string(what) + ":" + name()); }
};

class ProbeData : public platform::Asset {
public:
    float speed = 0;
    std::vector<std::string> names;
    platform::Ref<platform::SceneObject> crate;
    platform::AssetReference later;
    static void DescribeFields(platform::FieldList<ProbeData>& f) {
        f.Inherit<platform::Asset>();
        f.Add("speed", &ProbeData::speed).Range(-1e9, 1e9);
        f.Add("names", &ProbeData::names);
        f.Add("crate", &ProbeData::crate);
        f.Add("later", &ProbeData::later);
    }
};

}  // namespace testing_support
