// Feeds arbitrary bytes to the reader of one track-library entry (name,
// lanes, side, run list, end byte) into a built-in system that the first
// byte picks. Whatever it refuses, it refuses with EKorvaneError and the
// track list stays as it was; an entry it accepts, written again, reads
// back.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/Errors.h"
#include "model/Tracks.h"

namespace {

constexpr const char* kTrackName = "Fuzz";

kv::TTracks& TrackList()
{
    static kv::TTracks* tracks = new kv::TTracks(&kv::fuzz::BuiltInSystems());
    return *tracks;
}

kv::TTrack* Read(std::vector<uint8_t> bytes, const kv::TTrackSystem& target)
{
    kv::TBBuffer b;
    b.OpenReadMemory(std::move(bytes));
    std::string readName;
    return TrackList().LoadTrackFromLibrary(b, true, kTrackName, target, readName);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kv::fuzz::InitDomain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kv::TTrackSystem* system = kv::fuzz::TakeSystem(data, size);
    if (!system)
        return 0;
    const kv::TTrackSystem& target = *system;
    kv::TTracks& tracks = TrackList();
    const int32_t before = tracks.Count();
    kv::TTrack* track = nullptr;
    try {
        track = Read(std::vector<uint8_t>(data, data + size), target);
    } catch (const kv::EKorvaneError&) {
        if (tracks.Count() != before)
            kv::fuzz::Fail();  // a refusal changed the list
        return 0;
    }
    if (!track)
        kv::fuzz::Fail();  // the name is free, so the entry must become a track
    std::vector<uint8_t> written;
    try {
        written = kv::test::Written(
            [&](kv::TBBuffer& b) { track->SaveTrackToLibrary(b, target.Scale, kv::fuzz::BuiltInSystems()); });
    } catch (const kv::ERangeError&) {
    } catch (const kv::EOverflowError&) {
    }
    tracks.Delete(tracks.Count());
    if (written.empty())
        return 0;  // the writer refused: too long for a run list
    try {
        if (!Read(std::move(written), target))
            kv::fuzz::Fail();
    } catch (const kv::EKorvaneError&) {
        kv::fuzz::Fail();  // the program wrote an entry it can't read
    }
    tracks.Delete(tracks.Count());
    return 0;
}
