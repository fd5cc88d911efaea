#include "board/net_link.h"

#include "state/balance.h"

bool NetLink::remoteSeat(int seat) {
  // Without a transport nothing arrives from elsewhere: every seat plays here.
  if (!Balance::onBluetooth || !current || seat < 1 || seat > 4) return false;
  return Balance::onPlayersBT[static_cast<size_t>(seat)] == 0;
}

NetLink* NetLink::forLocalSeat(int seat) {
  if (!Balance::onBluetooth || !current || seat < 1 || seat > 4) return nullptr;
  return Balance::onPlayersBT[static_cast<size_t>(seat)] == 1 ? current : nullptr;
}
