#pragma once
// The last rewarded ad each mediation network loaded: its expected revenue and
// when it loaded (game seconds). Entries are kept in the order the networks
// first loaded; a later load overwrites its network's entry in place.
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KORVANE {

class RewardedAdMap {
public:
    struct Entry {
        std::string key;
        double revenue = 0;
        float loadTime = 0;
    };

    void Set(const std::string& key, double revenue, float loadTime) {
        std::lock_guard lock(mutex_);
        for (Entry& e : entries_)
            if (e.key == key) {
                e.revenue = revenue;
                e.loadTime = loadTime;
                return;
            }
        entries_.push_back({key, revenue, loadTime});
    }
    std::optional<Entry> Find(const std::string& key) const {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (e.key == key) return e;
        return std::nullopt;
    }
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return entries_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace KORVANE
