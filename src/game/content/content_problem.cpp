#include "game/content/content_problem.h"

namespace zib::content {

std::string ContentProblem::ToString() const {
    std::string line = file;
    if (!packId.empty()) {
        line += ": pack " + packId;
    }
    if (!levelId.empty()) {
        line += ": level " + levelId;
    }
    line += ": " + what;
    if (!expected.empty()) {
        line += "; expected " + expected;
    }
    return line;
}

}  // namespace zib::content
