#include "model/CatalogueObserver.h"

#include <algorithm>

namespace kv {

void TCatalogueObservers::Add(ICatalogueObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void TCatalogueObservers::Remove(ICatalogueObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void TCatalogueObservers::SectionKindReleased(uint8_t systemId, uint8_t sectionId)
{
    for (ICatalogueObserver* o : m_observers)
        o->SectionKindReleased(systemId, sectionId);
}

std::vector<int> TCatalogueObservers::TracksUsingSection(uint8_t systemId, uint8_t sectionId)
{
    std::vector<int> tracks;
    for (ICatalogueObserver* o : m_observers)
        for (int t : o->TracksUsingSection(systemId, sectionId))
            if (std::find(tracks.begin(), tracks.end(), t) == tracks.end())
                tracks.push_back(t);
    return tracks;
}

void TCatalogueObservers::DeleteSectionFromLayouts(uint8_t systemId, uint8_t sectionId)
{
    for (ICatalogueObserver* o : m_observers)
        o->DeleteSectionFromLayouts(systemId, sectionId);
}

void TCatalogueObservers::ClearTrackResults(const std::vector<int>& tracks)
{
    for (ICatalogueObserver* o : m_observers)
        o->ClearTrackResults(tracks);
}

TCatalogueObservers& CatalogueObservers()
{
    static TCatalogueObservers observers;
    return observers;
}

} // namespace kv
