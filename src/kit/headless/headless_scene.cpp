/*
 * Stands in for a device back end: meshes are empty objects, and while the owner's switch is on,
 * each render is copied into the shared record.
 */
#include "kit/headless/headless_scene.h"

#include "kit/headless/headless.h"

namespace {

class HeadlessMesh : public BackendMesh {};

}  // namespace

std::unique_ptr<BackendMesh> HeadlessScene::CreateMesh(const KitMeshData&)
{
    return std::make_unique<HeadlessMesh>();
}

void HeadlessScene::Render(const KitModelRender& render)
{
    if (!recording_) return;
    KitModelRender& kept = record_.renders.emplace_back(render);
    // Keeps the order between the two lists: with 3 draws already recorded, this render stores 3.
    kept.drawsBefore = record_.draws.size();
    // The resource pointers are valid only during the call.
    for (KitMeshDraw& mesh : kept.meshes) {
        mesh.data = nullptr;
        mesh.device = nullptr;
        mesh.texture = nullptr;
    }
}
