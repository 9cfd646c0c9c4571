// Feeds arbitrary bytes to the data-file reader. A file it accepts must
// write back into a file it accepts again, and that one must be stable.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/DatFile.h"
#include "app/ProgramLists.h"
#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"

namespace {

std::vector<uint8_t> WriteAll()
{
    kv::TBBuffer b;
    b.OpenWriteMemory();
    kv::WriteDatStream(b);
    b.CloseWrite();
    return b.TakeBytes();
}

// Older versions too, with the second reading of their ambiguous forms.
kv::TStagedDatFile ReadAll(const std::vector<uint8_t>& bytes)
{
    return kv::ReadDatBytes(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kv::ResetGMA();
    kv::BuildBuiltInCatalogue(kv::GMA());
    kv::ResetProgramLists();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kv::TStagedDatFile staged;
    try {
        staged = ReadAll(std::vector<uint8_t>(data, data + size));
    } catch (const kv::EKorvaneError&) {
        return 0;  // refused, as it should be for most inputs
    }
    staged.Commit();
    const std::vector<uint8_t> once = WriteAll();
    try {
        ReadAll(once).Commit();
    } catch (const kv::EKorvaneError&) {
        std::abort();  // the program wrote a file it can't read
    }
    if (WriteAll() != once)
        std::abort();
    return 0;
}
