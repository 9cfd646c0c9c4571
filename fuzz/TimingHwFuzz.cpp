// Feeds arbitrary bytes to the readers of the timing hardware's files: the
// first byte picks the reader (".koc", ".ksp", the sound-pattern section in
// its three widths, the output-configuration section in both layouts), the
// rest is its input. Whatever a reader refuses, it refuses with
// EKorvaneError; what it accepts, written again, reads back and writes the
// same bytes.
#include <cstdint>
#include <functional>
#include <vector>

#include "FuzzSupport.h"
#include "core/Errors.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads `bytes` into a fresh object with `load` (false: refused) and gives
// the bytes the object writes, or nothing when refused.
template <typename T>
bool ReadAndWrite(const Bytes& bytes, const std::function<bool(T&, kv::TBBuffer&)>& load,
                  const std::function<void(const T&, kv::TBBuffer&)>& save, Bytes& written)
{
    T object;
    try {
        kv::TBBuffer b;
        b.OpenReadMemory(bytes);
        if (!load(object, b))
            return false;
    } catch (const kv::EKorvaneError&) {
        return false;
    }
    written = kv::test::Written([&](kv::TBBuffer& b) { save(object, b); });
    return true;
}

// What is accepted once must come back whole in the current layout.
template <typename T>
void CheckRoundTrip(const Bytes& input, const std::function<bool(T&, kv::TBBuffer&)>& load,
                    const std::function<bool(T&, kv::TBBuffer&)>& loadCurrent,
                    const std::function<void(const T&, kv::TBBuffer&)>& save)
{
    Bytes once;
    if (!ReadAndWrite<T>(input, load, save, once))
        return;
    Bytes twice;
    if (!ReadAndWrite<T>(once, loadCurrent, save, twice) || twice != once)
        kv::fuzz::Fail();
}

using TConfig = kv::TTimingOutputConfiguration;
using TConfigs = kv::TAllTimingOutputConfigurations;
using TPattern = kv::TTimingSoundPattern;
using TPatterns = kv::TTimingSoundPatterns;

void SaveKoc(const TConfig& c, kv::TBBuffer& b)
{
    b.WriteString(kv::kOutputConfigFileVersion);
    c.SaveToBuffer(b);
}

void SaveKsp(const TPattern& p, kv::TBBuffer& b)
{
    b.WriteString(kv::kSoundPatternFileVersion);
    p.SaveToBuffer(b);
}

template <typename T>
std::function<bool(T&, kv::TBBuffer&)> Section(void (T::*load)(kv::TBBuffer&))
{
    return [load](T& t, kv::TBBuffer& b) {
        (t.*load)(b);
        return true;
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kv::fuzz::InitDomain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Bytes input(data + 1, data + size);
    const auto koc = [](TConfig& c, kv::TBBuffer& b) { return kv::ReadOutputConfig(c, b); };
    const auto ksp = [](TPattern& p, kv::TBBuffer& b) { return p.ImportFromStream(b); };
    const auto saveConfigs = [](const TConfigs& l, kv::TBBuffer& b) { l.SaveToBuffer(b); };
    const auto savePatterns = [](const TPatterns& l, kv::TBBuffer& b) { l.SaveToBuffer(b); };
    switch (data[0] % 7) {
    case 0:
        CheckRoundTrip<TConfig>(input, koc, koc, SaveKoc);
        break;
    case 1:
        CheckRoundTrip<TPattern>(input, ksp, ksp, SaveKsp);
        break;
    case 2:
    case 3:
    case 4: {
        // The current form and the two older ones, by how many sounds a setting stored.
        const int stored[] = {kv::kSoundsPerSetting, kv::kSoundsPerSetting5, kv::kSoundsPerSetting4};
        const int sounds = stored[data[0] % 7 - 2];
        const auto loadStored = [sounds](TPatterns& l, kv::TBBuffer& b) {
            l.LoadFromBuffer(b, sounds);
            return true;
        };
        const auto loadCurrent = [](TPatterns& l, kv::TBBuffer& b) {
            l.LoadFromBuffer(b);
            return true;
        };
        CheckRoundTrip<TPatterns>(input, loadStored, loadCurrent, savePatterns);
        break;
    }
    default: {
        const auto load = data[0] % 7 == 5 ? &TConfigs::LoadFromBuffer : &TConfigs::LoadFromBufferOld;
        CheckRoundTrip<TConfigs>(input, Section(load), Section(&TConfigs::LoadFromBuffer), saveConfigs);
        break;
    }
    }
    return 0;
}
