#pragma once

namespace Corvix::Advertise {

// The player's advertising consent as the advertising library knows it. The values are
// stored as integers and equal those of the game's and the analytics library's consents.
enum class Consent { Unknown = 0, Disagree = 1, Agree = 2 };

}  // namespace Corvix::Advertise
