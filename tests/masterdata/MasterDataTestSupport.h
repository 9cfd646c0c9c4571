#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GMA.h"
#include "model/MasterDataIndexRouter.h"
#include "support/ScriptedResponder.h"

namespace kv::test {

// Fills the program's message table with the built-in catalogue (German 0,
// English 1) when it is empty, and makes English and metric units current.
void InstallMasterDataMessages();
// As a first member of a fixture: the texts are in place before the
// fixture's tables take their entry-0 text.
struct MessagesInstalled {
    MessagesInstalled() { InstallMasterDataMessages(); }
};

// A stand-in for the track list: logs every call and keeps a plain array of
// references per kind, renumbered as stored events renumber theirs.
class RecordingRouter final : public IMasterDataIndexRouter {
public:
    RecordingRouter() : previous_(&MasterDataIndexRouter()) { SetMasterDataIndexRouter(this); }
    ~RecordingRouter() override { SetMasterDataIndexRouter(previous_); }

    void DeleteIndex(TMasterDataKind kind, int index) override;
    void ExchangeIndex(TMasterDataKind kind, int a, int b) override;
    void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf) override;
    void ReplaceCategory(const std::string& oldName, const std::string& newName) override;

    std::vector<std::string> log;
    std::vector<uint8_t> refs[kMasterDataKindCount];
    // Runs on every call before the router acts (to look at the tables then).
    std::function<void()> onCall;

private:
    IMasterDataIndexRouter* previous_;
};

} // namespace kv::test
