#pragma once

#include <cstdint>
#include <vector>

#include "core/ObserverList.h"

namespace kv {

// Later modules that refer to piece kinds (the editor prototypes, the track
// list) follow deletions in the catalogue through this, so the catalogue
// never includes them. Every call has a do-nothing default.
class ICatalogueObserver {
public:
    virtual ~ICatalogueObserver() = default;

    // A piece kind is gone: references to (systemId, sectionId) must be released.
    virtual void SectionKindReleased(uint8_t systemId, uint8_t sectionId) {}
    // 1-based positions of the tracks, from the second on, whose layout uses the kind.
    virtual std::vector<int> TracksUsingSection(uint8_t systemId, uint8_t sectionId) { return {}; }
    // Deletes the pieces of the kind from the layouts of the tracks from the
    // second on, setting those layouts to two lanes.
    virtual void DeleteSectionFromLayouts(uint8_t systemId, uint8_t sectionId) {}
    // Clears fast laps and stored events of the given tracks (1-based).
    virtual void ClearTrackResults(const std::vector<int>& tracks) {}
};

// The observers in force, called in the order they were added.
class TCatalogueObservers final : public ICatalogueObserver {
public:
    void Add(ICatalogueObserver* observer) { m_observers.Add(observer); }
    void Remove(ICatalogueObserver* observer) { m_observers.Remove(observer); }
    bool Contains(const ICatalogueObserver* observer) const { return m_observers.Contains(observer); }

    void SectionKindReleased(uint8_t systemId, uint8_t sectionId) override;
    std::vector<int> TracksUsingSection(uint8_t systemId, uint8_t sectionId) override;
    void DeleteSectionFromLayouts(uint8_t systemId, uint8_t sectionId) override;
    void ClearTrackResults(const std::vector<int>& tracks) override;

private:
    TObserverList<ICatalogueObserver> m_observers;
};

// The program's list (made by the model's reset, see ModelLists.h).
TCatalogueObservers& CatalogueObservers();

} // namespace kv
