#pragma once

#include "core/UserInterface.h"

namespace kv {

// The program's chooser: the track-system merge dialog, its three labels
// from the caller and one row per line, the first selected.
class TMergeDialogChooser final : public IChooser {
public:
    int Choose(const std::string& caption, const std::vector<std::string>& labels,
               const std::vector<std::string>& lines, int helpContext) override;
};

} // namespace kv
