// The layout editor's print command and JPG export.
#include "app/ProgramFolder.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/TrackPicture.h"

#include <QMainWindow>

namespace kv {

void TLayoutEditor::ExportTrackJPGItemClick()
{
    if (IsOpen())
        ExportTrackJPG(m_session->Context(), ProgramFolder(), m_host.Window);
}

} // namespace kv
