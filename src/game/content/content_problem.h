#pragma once

#include <string>

namespace zib::content {

// One thing wrong in the shipped content, said so that an author can find and fix it.
struct ContentProblem {
    std::string file;      // path of the file, as given to the checker
    std::string packId;    // empty when the problem is not inside a pack
    std::string levelId;   // empty when the problem is not inside a level
    std::string what;      // what is wrong
    std::string expected;  // what the game expects instead

    // "<file>: pack <id>: level <id>: <what>; expected <expected>", parts left out when empty.
    std::string ToString() const;
};

}  // namespace zib::content
