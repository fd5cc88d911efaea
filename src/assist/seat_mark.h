// The seat's mark on a token (a child of the token's object): its seat number, upright
// whatever way the token is turned, so that seats are told apart by more than colour.
#pragma once

#include "engine/core/object.h"

class SeatMark : public eng::Component {
 public:
  void start() override;
};
