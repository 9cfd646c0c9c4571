#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "planner/ui/TrackManager.h"

namespace kv {

class TCommandTable;
class TEditTrack;
class TLayoutEditor;

// The track manager as the program has it: its long-lived dialog, run
// modally; the track it leaves chosen (or the part matrix chose) opens in
// the layout editor. The wiring place gives it the editor.
class TTrackManager final : public ITrackManager {
public:
    void SetDialog(TEditTrack* dialog) { m_dialog = dialog; }
    void SetEditor(TLayoutEditor* editor) { m_editor = editor; }
    void ShowModal() override;
    void OpenInEditor(int32_t track);

private:
    TEditTrack* m_dialog = nullptr;
    TLayoutEditor* m_editor = nullptr;
};

// The track-library commands and the track manager's command, on `manager`;
// the batch export's folder choice starts on the program folder `folder`.
void RegisterTrackLibraryCommands(TCommandTable& commands, const std::shared_ptr<TTrackManager>& manager,
                                  const std::string& folder);

} // namespace kv
