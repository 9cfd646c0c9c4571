#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GMA.h"
#include "model/MasterDataIndexRouter.h"
#include "support/ProgramLists.h"
#include "support/ScriptedResponder.h"

namespace kv::test {

// Stands beside the track list among the index routers: logs every call
// and keeps a plain array of references per kind, renumbered as stored
// events renumber theirs.
class RecordingRouter final : public IMasterDataIndexRouter {
public:
    RecordingRouter() { MasterDataIndexRouters().Add(this); }
    ~RecordingRouter() override { MasterDataIndexRouters().Remove(this); }

    void DeleteIndex(TMasterDataKind kind, int index) override;
    void ExchangeIndex(TMasterDataKind kind, int a, int b) override;
    void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf) override;
    void ReplaceCategory(const std::string& oldName, const std::string& newName) override;

    std::vector<std::string> log;
    std::vector<uint8_t> refs[kMasterDataKindCount];
    // Runs on every call before the router acts (to look at the tables then).
    std::function<void()> onCall;
};

} // namespace kv::test
