// Registers every scene builder of the application by name.
#pragma once

namespace velmora {
void registerScenes();
}
