#pragma once

#include <algorithm>
#include <vector>

namespace kv {

// The observers of one kind of change, called in the order they were added.
// Whoever adds an observer keeps ownership and removes it before it goes;
// the program's lists are added when they are made and wired.
template <typename Observer>
class TObserverList {
public:
    void Add(Observer* observer)
    {
        if (observer && !Contains(observer))
            m_observers.push_back(observer);
    }
    void Remove(Observer* observer)
    {
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
    }
    bool Contains(const Observer* observer) const
    {
        return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
    }

    template <typename Fn>
    void ForEach(Fn&& fn) const
    {
        for (Observer* o : m_observers)
            fn(*o);
    }

private:
    std::vector<Observer*> m_observers;
};

} // namespace kv
