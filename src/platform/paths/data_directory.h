#pragma once

#include <filesystem>

namespace Platform {

// Where the player's data lives: the preference database and the analytics outboxes.
// Chosen, in order, by SetOverride (the --data-dir option), FACTILE_DATA_DIR, and SDL's pref
// path ($XDG_DATA_HOME/factile or ~/.local/share/factile on Linux).
class DataDirectory {
public:
    // The directory, created (mode 0700) on first use. Throws std::runtime_error naming the
    // directory when it cannot be created.
    static std::filesystem::path Path();

    // Points the data directory elsewhere for the rest of the run (or until the next call);
    // an empty path goes back to the environment and SDL's choice.
    static void SetOverride(std::filesystem::path path);
};

}  // namespace Platform
