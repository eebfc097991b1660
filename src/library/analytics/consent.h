#pragma once

namespace Corvix::Analytics {

// The player's analytics consent, stored as its integer value.
enum class Consent { Unknown = 0, Disagree = 1, Agree = 2 };

// Collection goes on unless the player said no: an undecided player counts as agreeing.
constexpr bool IsCollectionAllowed(Consent consent) {
    return consent != Consent::Disagree;
}

// The consent an integer stands for, as other consent enumerations convert to this one:
// Agree and Disagree are kept, anything else is Unknown.
constexpr Consent ToConsent(int value) {
    switch (value) {
        case static_cast<int>(Consent::Disagree):
            return Consent::Disagree;
        case static_cast<int>(Consent::Agree):
            return Consent::Agree;
        default:
            return Consent::Unknown;
    }
}

}  // namespace Corvix::Analytics
