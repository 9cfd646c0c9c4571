/*
 * Passes each catalogue event on to every registered observer through the observer list, with its
 * arguments unchanged.
 */
#include "model/CatalogueObserver.h"

#include <algorithm>

namespace kv {

void TCatalogueObservers::SectionKindReleased(uint8_t systemId, uint8_t sectionId)
{
    m_observers.ForEach([&](ICatalogueObserver& o) { o.SectionKindReleased(systemId, sectionId); });
}

std::vector<int> TCatalogueObservers::TracksUsingSection(uint8_t systemId, uint8_t sectionId)
{
    // Merges the observers' answers, dropping repeats and keeping first-seen order: answers {2, 3}
    // then {3, 4} give {2, 3, 4}.
    std::vector<int> tracks;
    m_observers.ForEach([&](ICatalogueObserver& o) {
        for (int t : o.TracksUsingSection(systemId, sectionId))
            if (std::find(tracks.begin(), tracks.end(), t) == tracks.end())
                tracks.push_back(t);
    });
    return tracks;
}

void TCatalogueObservers::DeleteSectionFromLayouts(uint8_t systemId, uint8_t sectionId)
{
    m_observers.ForEach([&](ICatalogueObserver& o) { o.DeleteSectionFromLayouts(systemId, sectionId); });
}

void TCatalogueObservers::ClearTrackResults(const std::vector<int>& tracks)
{
    m_observers.ForEach([&](ICatalogueObserver& o) { o.ClearTrackResults(tracks); });
}

} // namespace kv
