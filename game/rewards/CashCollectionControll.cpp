// The flying-cash payout.
#include "game/rewards/CashCollectionControll.h"

namespace jp {

Ref<CashCollectionControll> CashCollectionControll::instance;

}  // namespace jp
