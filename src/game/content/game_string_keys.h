#pragma once

#include <string_view>
#include <vector>

namespace zib::content {

// Every text key that the game's code asks the localizer for. A string file that lacks one
// would show the bare key on screen, so the content checker requires all of them in every
// language. Screens that add a key add it here.
const std::vector<std::string_view>& GameStringKeys();

}  // namespace zib::content
