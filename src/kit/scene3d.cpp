// Cameras and models.
#include "kit/scene3d.h"

#include "kit/context.h"

void AddRef(KitCamera camera)
{
    Kit().cameras.AddRef(camera.id);
}
void Release(KitCamera camera)
{
    Kit().cameras.Release(camera.id);
}
void AddRef(KitModel model)
{
    Kit().models.AddRef(model.id);
}
void Release(KitModel model)
{
    Kit().models.Release(model.id);
}
