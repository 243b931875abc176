#pragma once
// Whether the network can be reached: some interface other than loopback is up
// and has an address. `--offline` and the automation's `network` command
// override what the interfaces say.
#include <optional>

namespace engine {

class Reachability {
public:
    static bool IsReachable();
    // nullopt: follow the interfaces again.
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> Override();
    // What the interfaces say, ignoring the override.
    static bool InterfacesUp();
};

}  // namespace engine
