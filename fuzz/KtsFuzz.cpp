// Feeds arbitrary bytes to the track-system file reader. Whatever it
// refuses, it refuses with EKorvaneError; a system it accepts, written to a
// file again, reads back and writes the same bytes.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/Errors.h"
#include "model/TrackSystem.h"

namespace {

constexpr uint8_t kNewId = 7;
constexpr int kConfigCount = 1;

std::vector<uint8_t> FileOf(const kv::TTrackSystem& system)
{
    return kv::test::Written([&](kv::TBBuffer& b) {
        b.WriteString(kv::kTrackSystemFileVersion);
        system.SaveToBuffer(b, false);
    });
}

std::unique_ptr<kv::TTrackSystem> Read(std::vector<uint8_t> bytes)
{
    kv::TBBuffer b;
    b.OpenReadMemory(std::move(bytes));
    return kv::TTrackSystem::ReadTrackSystemFile(b, kNewId, kConfigCount);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kv::fuzz::InitDomain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<kv::TTrackSystem> system;
    try {
        system = Read(std::vector<uint8_t>(data, data + size));
    } catch (const kv::EKorvaneError&) {
        return 0;  // refused, as most inputs are
    }
    const std::vector<uint8_t> once = FileOf(*system);
    std::unique_ptr<kv::TTrackSystem> again;
    try {
        again = Read(once);
    } catch (const kv::EKorvaneError&) {
        kv::fuzz::Fail();  // the program wrote a file it can't read
    }
    if (FileOf(*again) != once)
        kv::fuzz::Fail();
    return 0;
}
