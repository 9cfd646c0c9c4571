#include "core/Collections.h"

#include <algorithm>

#include "core/Errors.h"

namespace kv {

namespace {

void CheckRoomFor(size_t count)
{
    if (count >= static_cast<size_t>(kSimpleCollectionCapacity))
        throw ERangeError("collection full");
}

template <typename T>
T ItemAt(const std::vector<T>& items, int32_t index)
{
    if (index < 1 || static_cast<size_t>(index) > items.size())
        throw ERangeError("collection index out of range");
    return items[static_cast<size_t>(index) - 1];
}

} // namespace

TSimpleByteCollection::TSimpleByteCollection()
{
    m_items.reserve(256);
}

uint8_t TSimpleByteCollection::Items(int32_t index) const
{
    return ItemAt(m_items, index);
}

void TSimpleByteCollection::Clear()
{
    m_items.clear();
}

void TSimpleByteCollection::Add(uint8_t b)
{
    CheckRoomFor(m_items.size());
    m_items.push_back(b);
}

void TSimpleByteCollection::AddUnique(uint8_t b)
{
    if (!Contains(b))
        Add(b);
}

bool TSimpleByteCollection::Contains(uint8_t b) const
{
    return std::find(m_items.begin(), m_items.end(), b) != m_items.end();
}

TSimpleIntegerCollection::TSimpleIntegerCollection()
{
    m_items.reserve(256);
}

int32_t TSimpleIntegerCollection::Items(int32_t index) const
{
    return ItemAt(m_items, index);
}

void TSimpleIntegerCollection::Clear()
{
    m_items.clear();
}

void TSimpleIntegerCollection::Add(int32_t i)
{
    CheckRoomFor(m_items.size());
    m_items.push_back(i);
}

bool TSimpleIntegerCollection::Contains(int32_t i) const
{
    return std::find(m_items.begin(), m_items.end(), i) != m_items.end();
}

void TGenericDynamicArray::Add(TIntObj item)
{
    m_items.push_back(item);
}

TIntObj& TGenericDynamicArray::Get(int32_t index)
{
    if (index < 1 || static_cast<size_t>(index) > m_items.size())
        throw ERangeError("list index out of range");
    return m_items[static_cast<size_t>(index) - 1];
}

const TIntObj& TGenericDynamicArray::Get(int32_t index) const
{
    return const_cast<TGenericDynamicArray*>(this)->Get(index);
}

void TGenericDynamicArray::FreeItems()
{
    m_items.clear();
}

} // namespace kv
