/*
 * Range checks for the filter value sets and 1-based access to the integer list, each failing with
 * ERangeError.
 */
#include "core/Collections.h"

#include "core/Errors.h"

namespace kv {

void detail::CheckSimpleCollectionIndex(int32_t index, size_t count)
{
    if (index < 1 || static_cast<size_t>(index) > count)
        throw ERangeError("collection index out of range");
}

void detail::CheckSimpleCollectionRoom(size_t count)
{
    // Full at 16000 entries: a set already holding kSimpleCollectionCapacity entries refuses one
    // more.
    if (count >= static_cast<size_t>(kSimpleCollectionCapacity))
        throw ERangeError("collection full");
}

TIntObj& TGenericDynamicArray::Get(int32_t index)
{
    if (index < 1 || static_cast<size_t>(index) > m_items.size())
        throw ERangeError("list index out of range");
    // Index 1 is the vector's element 0.
    return m_items[static_cast<size_t>(index) - 1];
}

const TIntObj& TGenericDynamicArray::Get(int32_t index) const
{
    // Shares the range check of the non-const Get, which changes nothing.
    return const_cast<TGenericDynamicArray*>(this)->Get(index);
}

void TGenericDynamicArray::FreeItems()
{
    m_items.clear();
}

} // namespace kv
