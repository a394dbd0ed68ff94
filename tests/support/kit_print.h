// Readable gtest output for kit records.
#pragma once

#include <ostream>

#include "kit/types.h"

void PrintTo(const KitRect& rect, std::ostream* os);
