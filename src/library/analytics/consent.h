#pragma once

namespace Corvix::Analytics {

// The player's analytics consent, stored as its integer value.
enum class Consent { Unknown = 0, Disagree = 1, Agree = 2 };

// Collection goes on unless the player said no: an undecided player counts as agreeing.
constexpr bool IsCollectionAllowed(Consent consent) {
    return consent != Consent::Disagree;
}

}  // namespace Corvix::Analytics
