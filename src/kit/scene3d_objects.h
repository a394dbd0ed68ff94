// Kit-internal records of cameras and models.
#pragma once

struct CameraObject {};

struct ModelObject {};
