// What the 3D side's source files share. Internal to the kit.
#pragma once

#include <memory>
#include <string>

#include "kit/scene3d_objects.h"

// Makes the device copies of the model's meshes and stores the model.
KitModel KitAddModel(std::unique_ptr<ModelObject> model);

// Fills `model` with the meshes and materials of a DirectX .x file; a
// missing, malformed or oversized file leaves it empty (false).
bool KitLoadXFile(ModelObject& model, const std::string& path);

// Adds the normals of each face to its corners and normalises the sums.
void KitComputeNormals(KitMeshData& mesh);
