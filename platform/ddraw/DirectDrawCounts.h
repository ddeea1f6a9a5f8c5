#pragma once
// Live DirectDraw objects and surfaces (for leak checks).

namespace platform {

int LiveDirectDrawCount();
int LiveSurfaceCount();

}  // namespace platform
