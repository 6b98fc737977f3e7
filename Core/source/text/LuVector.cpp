/*
 * Keeps fixed-size elements in one heap block through templates that serve both structures, with
 * thin exported functions over them. Every insertion ends in InsertAt, which asks CheckAlloc for a
 * free slot before it moves or copies anything, so a failed allocation leaves the elements in
 * place. The sorted operations combine a binary search with an insertion or removal at the index
 * found; they need elements already in compare's order, which the index-based insertions do not
 * check.
 */
#include "LuVector.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Both control structures share these field names, so one template serves both variants.

template <class V> unsigned char *Slot(V *v, int index)
{
    return static_cast<unsigned char *>(v->items) + static_cast<size_t>(index) * v->elementSize;
}

// A zero-filled block of slots elements, or null when memory runs out or the size is absurd:
// a block is limited to 2^31 - 1 bytes, as the int-sized fields of the structures imply.
template <class V> void *AllocateSlots(const V *v, int64_t slots)
{
    if (slots <= 0 || (v->elementSize < 0) || slots > INT32_MAX)
        return nullptr;
    // Dividing the limit avoids an overflowing product: with 8-byte elements at most 268435455
    // slots pass. The size test in front keeps zero out of the divisor.
    if (v->elementSize > 0 && slots > INT32_MAX / v->elementSize)
        return nullptr;
    return std::calloc(static_cast<size_t>(slots), static_cast<size_t>(v->elementSize));
}

template <class V> int FirstAllocation(V *v, int slots)
{
    void *block = AllocateSlots(v, slots);
    if (!block)
        return -2;
    v->items = block;
    v->capacity = slots;
    return -1;
}

// Shared part of CheckAlloc after the first use.
template <class V> int Grow(V *v)
{
    if (v->count < v->capacity)
        return 0;
    // Doubled in 64 bits: a count of 1073741824 gives 2147483648, which AllocateSlots rejects,
    // where an int would overflow.
    int64_t slots = 2 * static_cast<int64_t>(v->count);
    void *block = AllocateSlots(v, slots);
    if (!block)
        return -2;
    if (v->items)
        std::memcpy(block, v->items, static_cast<size_t>(v->capacity) * v->elementSize);
    std::free(v->items);
    v->items = block;
    v->capacity = static_cast<int>(slots);
    return -1;
}

// First use needs both fields at 0: a vector emptied by removals keeps its capacity and goes to
// Grow, which finds room.
int CheckAlloc(LuVector *v)
{
    if (v->capacity == 0 && v->count == 0) {
        if (v->initialCapacity == 0)
            v->initialCapacity = 10;
        return FirstAllocation(v, v->initialCapacity);
    }
    return Grow(v);
}

int CheckAlloc(vector_s *v)
{
    if (v->capacity == 0 && v->count == 0)
        return FirstAllocation(v, 1000);
    return Grow(v);
}

// Makes slot `at` free by moving slots at..count-1 up one, copies the element into it.
template <class V> int InsertAt(V *v, const void *element, int at)
{
    // Only -2 stops the insertion; -1 means room was just made. Growth frees the old block, so
    // element must not point into it.
    if (CheckAlloc(v) == -2)
        return -2;
    // With count 4 and at 1, slots 1 to 3 move to 2 to 4; the ranges overlap, hence memmove.
    if (at < v->count)
        std::memmove(Slot(v, at + 1), Slot(v, at),
                     static_cast<size_t>(v->count - at) * v->elementSize);
    std::memcpy(Slot(v, at), element, static_cast<size_t>(v->elementSize));
    ++v->count;
    return 0;
}

template <class V> bool IndexAllowed(const V *v, int index)
{
    return index >= 0 && (v->count == 0 || index < v->count);
}

template <class V> int Insert(V *v, const void *element, int index)
{
    if (!IndexAllowed(v, index))
        return -3;
    // In an empty vector the element goes to slot 0, never to a slot beyond the count.
    return InsertAt(v, element, v->count == 0 ? 0 : index);
}

template <class V> int Append(V *v, const void *element, int index)
{
    if (!IndexAllowed(v, index))
        return -3;
    return InsertAt(v, element, v->count == 0 ? 0 : index + 1);
}

template <class V> int AppendBack(V *v, const void *element)
{
    return InsertAt(v, element, v->count);
}

template <class V> int RemoveIndex(V *v, int index)
{
    if (index < 0 || index >= v->count)
        return -3;
    // With count 5 and index 1, 5 - 1 - 1 = 3 elements move down; for the last index the size is
    // 0.
    std::memmove(Slot(v, index), Slot(v, index + 1),
                 static_cast<size_t>(v->count - index - 1) * v->elementSize);
    --v->count;
    return 0;
}

template <class V> void Sort(V *v)
{
    if (v->count > 1)
        std::qsort(v->items, static_cast<size_t>(v->count), static_cast<size_t>(v->elementSize),
                   v->compare);
}

// Binary search over count elements; returns the index and stores the last comparison in r.
template <class V> int Search(V *v, const void *key, int *result)
{
    // An empty vector skips the loop and reports -1, so SortedInsert inserts at slot 0 and
    // RemoveSorted sees no match.
    int r = -1;
    int lo = 0;
    int hi = v->count;
    int mid = v->count / 2;
    while (hi != lo) {
        r = v->compare(key, Slot(v, mid));
        if (r == 0)
            break;
        if (r < 0)
            hi = mid;
        else
            lo = mid;
        int next = lo + (hi - lo) / 2;
        // Stops when the midpoint no longer moves, so r still belongs to slot mid. Key 25 in {10,
        // 20, 30} tries slots 1, 2 and 1 again, and ends with index 1 and a positive r.
        if (next == mid)
            break;
        mid = next;
    }
    if (result)
        *result = r;
    return mid;
}

template <class V> int SortedInsert(V *v, const void *element, bool allowDuplicates)
{
    int r = 0;
    int index = Search(v, element, &r);
    if (r == 0 && !allowDuplicates)
        return 0;
    // The sign of r picks the side: in {10, 20, 30}, 25 goes after slot 1 and 5 goes before slot
    // 0.
    return r < 0 ? Insert(v, element, index) : Append(v, element, index);
}

// Among equal elements the one the search meets first goes, not necessarily the lowest: in {7, 7,
// 7} that is slot 1.
template <class V> int RemoveSorted(V *v, const void *element)
{
    int r = 0;
    int index = Search(v, element, &r);
    if (r != 0)
        return -4;
    return RemoveIndex(v, index);
}

} // namespace

int LuVectorCheckAlloc(LuVector *vector)
{
    return vector ? CheckAlloc(vector) : -5;
}

int LuVectorAppendBack(LuVector *vector, const void *element)
{
    return vector && element ? AppendBack(vector, element) : -5;
}

int LuVectorInsert(LuVector *vector, const void *element, int index)
{
    return vector && element ? Insert(vector, element, index) : -5;
}

int LuVectorAppend(LuVector *vector, const void *element, int index)
{
    return vector && element ? Append(vector, element, index) : -5;
}

int LuVectorAddElement(LuVector *vector, const void *element, int index, char after)
{
    return after == 1 ? LuVectorAppend(vector, element, index)
                      : LuVectorInsert(vector, element, index);
}

int LuVectorRemoveIndex(LuVector *vector, int index)
{
    return vector ? RemoveIndex(vector, index) : -5;
}

int LuVectorSort(LuVector *vector)
{
    if (!vector)
        return -5;
    Sort(vector);
    return 0;
}

// Found indexes are never negative, so -5 stays distinct; in that case *result is not written.
int LuVectorFind(LuVector *vector, const void *element, int *result)
{
    return vector && element ? Search(vector, element, result) : -5;
}

int LuVectorSortedInsert(LuVector *vector, const void *element)
{
    return vector && element ? SortedInsert(vector, element, false) : -5;
}

int LuVectorSortedInsertAllowDuplicates(LuVector *vector, const void *element)
{
    return vector && element ? SortedInsert(vector, element, true) : -5;
}

int LuVectorRemoveSortedElement(LuVector *vector, const void *element)
{
    return vector && element ? RemoveSorted(vector, element) : -5;
}

// Also works on a vector that never allocated, since free accepts null. Zeroing count and capacity
// together sends the next insertion back to the first allocation, with the kept initialCapacity.
int LuVectorFree(LuVector *vector)
{
    if (!vector)
        return -5;
    std::free(vector->items);
    vector->items = nullptr;
    vector->count = 0;
    vector->capacity = 0;
    return 0;
}

int VectorCheckAlloc(vector_s *vector)
{
    return CheckAlloc(vector);
}

int VectorAppendBack(vector_s *vector, const void *element)
{
    return AppendBack(vector, element);
}

int VectorInsert(vector_s *vector, const void *element, int index)
{
    return Insert(vector, element, index);
}

int VectorAppend(vector_s *vector, const void *element, int index)
{
    return Append(vector, element, index);
}

int VectorAddElement(vector_s *vector, const void *element, int index, char after)
{
    return after == 1 ? Append(vector, element, index) : Insert(vector, element, index);
}

int VectorRemoveIndex(vector_s *vector, int index)
{
    return RemoveIndex(vector, index);
}

void VectorSort(vector_s *vector)
{
    Sort(vector);
}

int VectorFind(vector_s *vector, const void *element, int *result)
{
    return Search(vector, element, result);
}

int VectorSortedInsert(vector_s *vector, const void *element)
{
    return SortedInsert(vector, element, false);
}

int VectorRemoveSortedElement(vector_s *vector, const void *element)
{
    return RemoveSorted(vector, element);
}

void VectorFree(vector_s *vector)
{
    std::free(vector->items);
    // Must follow the free, as it wipes the items pointer too.
    std::memset(vector, 0, sizeof *vector);
}
