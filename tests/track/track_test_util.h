// Helpers of the track tests: templates and segments built in code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/scene_graph.h"
#include "track/track_segment.h"

namespace game::test {

// A root object in the template store (never live, never runs callbacks).
inline platform::SceneObject* MakeTemplate(const std::string& name) {
    auto obj = std::make_unique<platform::SceneObject>(name);
    return platform::SceneGraph::Get().TemplateStore().Adopt(std::move(obj));
}

// Adds a "Path" child with one point per entry (local positions) and a
// TrackSegment using it to `root`.
inline TrackSegment* AddSegment(platform::SceneObject& root, const std::vector<platform::Vec3>& points,
                                const std::vector<platform::Quat>& rotations = {}) {
    platform::SceneObject* path = platform::CreateObject("Path", &root.transform());
    for (std::size_t i = 0; i < points.size(); ++i) {
        platform::SceneObject* p = platform::CreateObject("P" + std::to_string(i), &path->transform());
        p->transform().SetLocalPosition(points[i]);
        if (i < rotations.size()) p->transform().SetLocalRotation(rotations[i]);
    }
    auto* seg = root.AddComponent<TrackSegment>();
    seg->pathParent = &path->transform();
    seg->UpdateWorldLength();  // a live object ran OnEnable before the path was set
    return seg;
}

// A segment template of `length` units straight along +z with points every `step` units.
inline platform::SceneObject* MakeStraightSegmentTemplate(const std::string& name, float length, float step = 0) {
    platform::SceneObject* root = MakeTemplate(name);
    std::vector<platform::Vec3> pts;
    if (step <= 0) step = length;
    for (float z = 0; z < length - 1e-4f; z += step) pts.push_back({0, 0, z});
    pts.push_back({0, 0, length});
    AddSegment(*root, pts);
    return root;
}

}  // namespace game::test
