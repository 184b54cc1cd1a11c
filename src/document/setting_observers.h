#pragma once

// Who wants to hear that a settings group changed. Settings are written on the UI thread only,
// so observers are called there, in the order they were added.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "document/setting_groups.h"

namespace lumo {

class SettingObservers {
public:
    using Observer = std::function<void(SettingGroup)>;

    // A token for Remove.
    int Add(Observer observer) {
        m_entries.push_back({++m_lastToken, std::move(observer)});
        return m_lastToken;
    }
    void Remove(int token) {
        std::erase_if(m_entries, [token](const Entry& e) { return e.token == token; });
    }
    // Observers may add or remove observers while being told: one removed meanwhile is not
    // called, one added meanwhile hears the next change.
    void Notify(SettingGroup group) const {
        std::vector<int> tokens;
        tokens.reserve(m_entries.size());
        for (const Entry& e : m_entries) {
            tokens.push_back(e.token);
        }
        for (const int token : tokens) {
            const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                         [token](const Entry& e) { return e.token == token; });
            if (it != m_entries.end()) {
                const Observer observer = it->observer;  // it may be removed while it runs
                observer(group);
            }
        }
    }

private:
    struct Entry {
        int token;
        Observer observer;
    };
    std::vector<Entry> m_entries;
    int m_lastToken = 0;
};

}  // namespace lumo
