// The headless 3D renderer: keeps every Render as a record (model, kind,
// transform, states, camera, lights, fog, resolved meshes) and draws
// nothing.
#pragma once

#include <memory>

#include "kit/scene_backend.h"

struct HeadlessRecord;

class HeadlessScene : public SceneBackend {
public:
    // `recording` is the owner's switch; records go to `record.renders`.
    HeadlessScene(HeadlessRecord& record, const bool& recording) : record_(record), recording_(recording) {}

    std::unique_ptr<BackendMesh> CreateMesh(const KitMeshData& data) override;
    void Render(const KitModelRender& render) override;

private:
    HeadlessRecord& record_;
    const bool& recording_;
};
