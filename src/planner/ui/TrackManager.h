#pragma once

namespace kv {

// The track manager, which the layout editor shows again after OK and
// Cancel. Declared here because the editor needs it; the track libraries
// provide it and the wiring place hands it to the editor.
class ITrackManager {
public:
    virtual ~ITrackManager() = default;
    // Modal; opens the track it leaves chosen.
    virtual void ShowModal() = 0;
};

} // namespace kv
