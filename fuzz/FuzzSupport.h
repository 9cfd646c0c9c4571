// What the fuzz targets share: a message sink that shows nothing and the
// program's catalogue of track systems.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/CoreLists.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "core/UserInterface.h"
#include "model/DefaultTrackSystems.h"
#include "model/ModelLists.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "support/StreamBytes.h"

namespace kv::fuzz {

// Messages a reader shows go nowhere; questions answer No.
class TSilentSink final : public IMessageSink {
public:
    int ShowMessage(const MessageRequest&) override { return ModalResult::No; }
    void ShowPlainError(const std::string&) override {}
};

// The built-in track systems, made once (by InitDomain).
inline TTrackSystems& BuiltInSystems()
{
    static TTrackSystems* systems = new TTrackSystems;  // lives to the end, after every user
    return *systems;
}

// The message table, the core's and the model's lists, a display
// configuration, the silent sink and the built-in track systems.
inline void InitDomain()
{
    static TSilentSink sink;
    ResetGMA();
    BuildBuiltInCatalogue(GMA());
    ResetCoreLists();
    ResetModelLists();
    SetMessageSink(&sink);
    TEStyles().AddDefault();
    BuildDefaultTrackSystems(BuiltInSystems());
}

// The first byte of an input picks one of the built-in systems and is
// taken off the input; none for an empty input.
inline const TTrackSystem* TakeSystem(const uint8_t*& data, size_t& size)
{
    if (size == 0)
        return nullptr;
    const TTrackSystems& systems = BuiltInSystems();
    const TTrackSystem* system = systems.GetSystem(data[0] % systems.GetCount());
    ++data;
    --size;
    return system;
}

// A finding: the property after the reader's refusals does not hold.
[[noreturn]] inline void Fail()
{
    std::abort();
}

} // namespace kv::fuzz
