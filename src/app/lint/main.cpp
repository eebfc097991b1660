// factile-lint: checks the shipped catalogues and string files and prints one line per
// problem. Exits 1 when there is any problem, 2 on bad usage.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "game/content/content_checker.h"
#include "platform/assets/asset_store.h"

int main(int argc, char** argv) {
    std::filesystem::path root;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--assets" && i + 1 < argc) {
            root = argv[++i];
        } else if (argument == "--help") {
            std::puts(
                "usage: factile-lint [--assets <folder>]\n"
                "Checks every catalogue and string file under the assets folder (by default the\n"
                "one the game uses) and prints one line per problem.");
            return 0;
        } else {
            std::fprintf(stderr, "factile-lint: unknown argument '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    if (root.empty()) {
        root = Platform::AssetStore::Root();
    }
    const auto problems = zib::content::ContentChecker(root).CheckAll();
    for (const auto& problem : problems) {
        std::printf("%s\n", problem.ToString().c_str());
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "factile-lint: %zu problem%s in %s\n", problems.size(),
                     problems.size() == 1 ? "" : "s", root.string().c_str());
        return 1;
    }
    std::printf("factile-lint: %s is fine\n", root.string().c_str());
    return 0;
}
