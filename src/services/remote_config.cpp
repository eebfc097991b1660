#include "services/remote_config.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>

#include "platform/log.h"
#include "platform/text/text_format.h"
#include "sdk/firebase/remote_config.h"

namespace Vantrel::Services {
namespace {

struct State {
    std::atomic<bool> firebaseInitialized{false};
    std::mutex defaultsMutex;
    std::optional<std::map<std::string, BoxedValue>> defaultsRemoteConfig;
};

State& GetState() {
    static State state;
    return state;
}

Sdk::Firebase::RemoteConfig& Service() {
    // The state must be constructed first so that it is destroyed last: at exit the service
    // joins its fetch threads, whose completion still reads the state.
    GetState();
    return Sdk::Firebase::RemoteConfig::DefaultInstance();
}

nlohmann::json ToJson(const BoxedValue& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

// The default of the key when it holds a T; otherwise the warning and T's zero.
template <typename T>
T DefaultOfType(std::string_view key, const char* typeWord) {
    if (const auto value = RemoteConfig::GetDefaultValueFromRemoteSettings(key)) {
        if (const T* typed = std::get_if<T>(&*value)) {
            return *typed;
        }
    }
    Platform::Log::Warning(Platform::Format("{0} is not {1}.", key, typeWord));
    return T{};
}

}  // namespace

void RemoteConfig::SetDefaultsRemoteConfig(std::map<std::string, BoxedValue> defaults) {
    State& state = GetState();
    std::lock_guard lock(state.defaultsMutex);
    state.defaultsRemoteConfig = std::move(defaults);
}

void RemoteConfig::Initialize(bool refresh) {
    State& state = GetState();
    std::optional<std::map<std::string, nlohmann::json>> installed;
    {
        std::lock_guard lock(state.defaultsMutex);
        if (state.defaultsRemoteConfig) {
            installed.emplace();
            for (const auto& [key, value] : *state.defaultsRemoteConfig) {
                installed->emplace(key, ToJson(value));
            }
        }
    }
    if (installed) {
        Service().SetDefaults(std::move(*installed));
    }
    // Marked ready only once the defaults are in: a read on the main thread between the two
    // steps would otherwise get zeros from a service without defaults.
    state.firebaseInitialized.store(true);
    if (refresh) {
        RefreshRemoteConfig(FetchCacheExpiration);
    }
}

bool RemoteConfig::IsServiceAvailable() {
    return GetState().firebaseInitialized.load();
}

void RemoteConfig::RefreshRemoteConfig(int cacheExpiration) {
    if (!IsServiceAvailable()) {
        return;
    }
    Service().Fetch(std::chrono::minutes(cacheExpiration), &RemoteConfig::OnFetchDidComplete);
}

void RemoteConfig::OnFetchDidComplete() {
    if (IsServiceAvailable() &&
        Service().GetLastFetchStatus() == Sdk::Firebase::LastFetchStatus::Success) {
        Service().Activate();
    }
}

int RemoteConfig::GetInt(std::string_view key) {
    if (IsServiceAvailable()) {
        const std::int64_t value = Service().GetLong(key);
        // A price of 2^32 + 50 must not become 50: out-of-range values stop at the limits.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return std::numeric_limits<std::int32_t>::max();
        }
        if (value < std::numeric_limits<std::int32_t>::min()) {
            return std::numeric_limits<std::int32_t>::min();
        }
        return static_cast<int>(value);
    }
    return DefaultOfType<std::int32_t>(key, "int");
}

std::int64_t RemoteConfig::GetLong(std::string_view key) {
    if (IsServiceAvailable()) {
        return Service().GetLong(key);
    }
    return DefaultOfType<std::int64_t>(key, "long");
}

float RemoteConfig::GetFloat(std::string_view key) {
    if (IsServiceAvailable()) {
        return static_cast<float>(Service().GetDouble(key));
    }
    return DefaultOfType<float>(key, "float");
}

double RemoteConfig::GetDouble(std::string_view key) {
    if (IsServiceAvailable()) {
        return Service().GetDouble(key);
    }
    return DefaultOfType<double>(key, "double");
}

bool RemoteConfig::GetBoolean(std::string_view key) {
    if (IsServiceAvailable()) {
        return Service().GetBoolean(key);
    }
    return DefaultOfType<bool>(key, "bool");
}

std::string RemoteConfig::GetString(std::string_view key) {
    if (IsServiceAvailable()) {
        return Service().GetString(key);
    }
    const auto value = GetDefaultValueFromRemoteSettings(key);
    if (!value) {
        return {};
    }
    if (const auto* text = std::get_if<std::string>(&*value)) {
        return *text;
    }
    // The same text the service gives for the value once it is ready ("100", "true").
    return ToJson(*value).dump();
}

Sdk::Firebase::RemoteConfigValue RemoteConfig::GetFromRemoteSettings(std::string_view key) {
    return Service().GetValue(key);
}

std::optional<BoxedValue> RemoteConfig::GetDefaultValueFromRemoteSettings(std::string_view key) {
    State& state = GetState();
    std::lock_guard lock(state.defaultsMutex);
    if (!state.defaultsRemoteConfig) {
        return std::nullopt;
    }
    const auto found = state.defaultsRemoteConfig->find(std::string(key));
    if (found == state.defaultsRemoteConfig->end()) {
        return std::nullopt;
    }
    return found->second;
}

void RemoteConfig::Reset() {
    State& state = GetState();
    Service().Reset();
    state.firebaseInitialized.store(false);
    std::lock_guard lock(state.defaultsMutex);
    state.defaultsRemoteConfig.reset();
}

}  // namespace Vantrel::Services
