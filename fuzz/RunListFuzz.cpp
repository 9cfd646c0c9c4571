// Feeds arbitrary bytes to the run-list reader (the layout part of a
// library entry without its track systems), rebuilding into a built-in
// system that the first byte picks. Whatever it refuses, it refuses with
// EKorvaneError and leaves the layout as it was; the run list written from
// what it rebuilt is one it reads again.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/Errors.h"
#include "model/TrackLayout.h"
#include "model/TrackSystem.h"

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
    kv::TTrackLayout layout;
    kv::TBBuffer in;
    in.OpenReadMemory(std::vector<uint8_t>(data, data + size));
    try {
        layout.LoadFromLibrary(in, target);
    } catch (const kv::EKorvaneError&) {
        if (!layout.Track1().IsEmpty())
            kv::fuzz::Fail();  // a refusal changed the layout
        return 0;
    }
    std::vector<uint8_t> written;
    try {
        written = kv::test::Written(
            [&](kv::TBBuffer& b) { layout.SaveToLibrary(b, target.Scale, kv::fuzz::BuiltInSystems()); });
    } catch (const kv::ERangeError&) {
        return 0;  // too long for a run list: the writer refuses rather than write one the reader refuses
    } catch (const kv::EOverflowError&) {
        return 0;
    }
    kv::TTrackLayout again;
    kv::TBBuffer back;
    back.OpenReadMemory(std::move(written));
    try {
        again.LoadFromLibrary(back, target);
    } catch (const kv::EKorvaneError&) {
        kv::fuzz::Fail();  // the program wrote a run list it can't read
    }
    return 0;
}
