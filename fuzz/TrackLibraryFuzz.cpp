// Feeds arbitrary bytes to the track-library import (".KTL"): both passes,
// the first entries taken (a few are enough to reach every path, and keep
// each run short), into an empty track list and catalogue, run lists
// against a built-in system that the first byte picks. Whatever it refuses,
// it refuses with EKorvaneError and nothing changed; what it accepts leaves
// no piece naming a system the catalogue lacks.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Errors.h"
#include "library/TrackLibrary.h"
#include "model/Tracks.h"

namespace {

constexpr size_t kMaxInput = 65536;  // room for the seeds, whose entries carry whole built-in systems
constexpr size_t kTakenEntries = 8;

class TKeepNames final : public kv::ITrackLibraryImportUser {
public:
    bool RenameTrack(std::string&) override { return false; }
    // A taken system name is answered with one never given before, so
    // that the systems still join.
    bool RenameSystem(std::string& name) override
    {
        name = "Fuzz " + std::to_string(++m_renamed);
        return true;
    }

private:
    int m_renamed = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kv::fuzz::InitDomain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kv::TTrackSystem* target = kv::fuzz::TakeSystem(data, size);
    if (!target || size > kMaxInput)
        return 0;
    kv::TTrackSystems catalogue;
    kv::TTracks tracks(&catalogue);
    TKeepNames user;
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        kv::ImportTrackLibrary(bytes, tracks, catalogue, kv::TEStyles(),
                               std::vector<bool>(kTakenEntries, true), target, user);
    } catch (const kv::EKorvaneError&) {
        if (tracks.Count() != 0 || catalogue.GetCount() != 0)
            kv::fuzz::Fail();  // a refusal changed something
        return 0;
    }
    for (int32_t i = 1; i <= tracks.Count(); ++i) {
        const kv::TTrackLayoutSectionList& pieces = tracks.Items(i).Layout.Track1();
        for (int p = 1; p <= pieces.GetCount(); ++p)
            if (pieces.GetSection(p)->SystemId != target->Id && !catalogue.FindById(pieces.GetSection(p)->SystemId))
                kv::fuzz::Fail();  // a piece of a system that is not there
    }
    return 0;
}
