#include "app/scenes.h"


namespace velmora {

void registerScenes() {
}

}  // namespace velmora
