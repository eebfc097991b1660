#pragma once

#include <string_view>

#include "platform/events/event.h"

namespace zib::appendix {

// The coin balance: the global preference "coins". Every credit and debit is reported to
// analytics; screens that ask for it are told when the balance changed.
class VirtualCurrency {
public:
    // Raised after a change made with notify set.
    static inline Platform::Event<void()> OnCoinsAmountChanged;

    static int GetCoins();
    static bool HaveEnoughCoins(int value);
    static void CreditCoins(int value, std::string_view itemType, std::string_view itemId,
                            bool notify);
    // Does nothing at all when the balance is below `value`.
    static void DebitCoins(int value, std::string_view itemType, std::string_view itemId,
                           bool notify);
};

}  // namespace zib::appendix
