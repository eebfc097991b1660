#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/firebase/remote_config_value.h"
#include "services/boxed_value.h"

namespace Vantrel::Services {

// The game's remote tuning values. Until Initialize the reads answer from the local defaults;
// afterwards from Firebase Remote Config, whose fetched values arrive later and are activated
// when a fetch succeeds (keys it does not know yield the installed local defaults).
// Initialize and the fetch completion may run on a worker thread; the readiness flag is
// atomic and the defaults are locked.
class RemoteConfig {
public:
    // Minutes up to which fetched values are reused.
    static constexpr int FetchCacheExpiration = 60;

    static void SetDefaultsRemoteConfig(std::map<std::string, BoxedValue> defaults);
    // Installs the defaults in the service, marks it ready, and fetches when `refresh`.
    static void Initialize(bool refresh);
    static bool IsServiceAvailable();
    // Fetches values younger than `cacheExpiration` minutes and activates them on success.
    // Does nothing before Initialize.
    static void RefreshRemoteConfig(int cacheExpiration);

    // Typed reads. Before the service is ready only a default of exactly the asked type is
    // returned; anything else logs "<key> is not int." (long, float, double, bool) and gives 0
    // or false. GetInt saturates remote values outside the 32-bit range.
    static int GetInt(std::string_view key);
    static std::int64_t GetLong(std::string_view key);
    static float GetFloat(std::string_view key);
    static double GetDouble(std::string_view key);
    static bool GetBoolean(std::string_view key);
    // Before the service is ready: the text form of the default, empty when there is none.
    static std::string GetString(std::string_view key);

    static Sdk::Firebase::RemoteConfigValue GetFromRemoteSettings(std::string_view key);
    // Absent when no defaults are set or the key is not among them.
    static std::optional<BoxedValue> GetDefaultValueFromRemoteSettings(std::string_view key);

    // Back to the state of a fresh process: defaults only, none set. Waits for fetches.
    static void Reset();

private:
    // Runs on the thread that completed the fetch.
    static void OnFetchDidComplete();
};

}  // namespace Vantrel::Services
