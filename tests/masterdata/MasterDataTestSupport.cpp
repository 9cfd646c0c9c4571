/*
 * Implements the recording router. Each call first runs the optional onCall hook, then appends a
 * line naming the call, the kind and its numbers to log. It then renumbers the kind's array in
 * refs the same way a delete, an exchange or a full index map renumbers stored references.
 * ReplaceCategory only logs, because refs hold no category names.
 */
#include "masterdata/MasterDataTestSupport.h"

namespace kv::test {

namespace MasterDataTestSupport {
std::string KindName(TMasterDataKind kind)
{
    // Indexed by the kind's number, so this table must follow the order of the kind values.
    static const char* names[] = {"Driver", "Car", "Magnet", "Weight", "Voltage", "Tyre", "Controller", "Gear"};
    return names[static_cast<int>(kind)];
}
} // namespace MasterDataTestSupport

void RecordingRouter::DeleteIndex(TMasterDataKind kind, int index)
{
    if (onCall)
        onCall();
    log.push_back("delete " + MasterDataTestSupport::KindName(kind) + " " + std::to_string(index));
    // The deleted index becomes 0 and every higher one moves down by one; deleting 2 turns [1,2,3]
    // into [1,0,2].
    for (uint8_t& v : refs[static_cast<int>(kind)]) {
        if (v == index)
            v = 0;
        else if (v > index)
            --v;
    }
}

void RecordingRouter::ExchangeIndex(TMasterDataKind kind, int a, int b)
{
    if (onCall)
        onCall();
    log.push_back("exchange " + MasterDataTestSupport::KindName(kind) + " " + std::to_string(a) + " " + std::to_string(b));
    for (uint8_t& v : refs[static_cast<int>(kind)]) {
        // Only the two indexes swap and all others stay; exchanging 1 and 3 turns [1,2,3] into
        // [3,2,1].
        if (v == a)
            v = static_cast<uint8_t>(b);
        else if (v == b)
            v = static_cast<uint8_t>(a);
    }
}

void RecordingRouter::ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf)
{
    if (onCall)
        onCall();
    log.push_back("map " + MasterDataTestSupport::KindName(kind));
    // Each byte reference is itself the position in the map, so its new value is read straight
    // from the map.
    for (uint8_t& v : refs[static_cast<int>(kind)])
        v = newIndexOf[v];
}

void RecordingRouter::ReplaceCategory(const std::string& oldName, const std::string& newName)
{
    if (onCall)
        onCall();
    log.push_back("category " + oldName + " -> " + newName);
}

} // namespace kv::test
