#include "board/kubic_position.h"

void KubicPosition::start() {}
