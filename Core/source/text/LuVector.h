// Two variants of one small growable-array API for fixed-size elements: LuVector with the
// LuVector* functions and vector_s with the Vector* functions. The caller owns the control
// structure, creates it zero-filled and sets the element size (and the compare function for the
// sorted operations; for LuVector optionally the initial capacity). The element block is
// allocated on first use, grows by doubling, and is released only by Free, which the caller must
// call before discarding the structure. Elements are copied in and out as element-size bytes.
//
// Result codes (both variants):
//    0  success
//   -1  success, the block was enlarged (CheckAlloc only; the insertions still return 0)
//   -2  the block cannot be allocated (the vector is left unchanged)
//   -3  index out of range
//   -4  element not found
//   -5  null vector or null element (LuVector functions only; the Vector functions do not test)
//
// Inserting into an empty vector always stores the element at slot 0 and makes the count 1,
// whatever non-negative index is passed: with Insert (before the index) and with Append and
// AddElement after = 1 (after the index, where there is no element to follow).
#pragma once

#include "LuCoreAPI.h"

// Run-time sort convention: negative when a sorts before b, 0 when equal, positive after. The
// search functions pass the key first and the stored element second.
typedef int (*LuVectorCompareFunc)(const void *a, const void *b);

struct LuVector
{
    int count;                   // elements in use
    int initialCapacity;         // slots of the first allocation; 0 means 10 (written back)
    int capacity;                // slots allocated
    int elementSize;             // bytes per element
    LuVectorCompareFunc compare; // order of the sorted operations
    void *items;                 // the element block, null until first use
};

struct vector_s
{
    int count;                   // elements in use
    int capacity;                // slots allocated; the first allocation has 1,000
    int elementSize;             // bytes per element
    LuVectorCompareFunc compare; // order of the sorted operations
    void *items;                 // the element block, null until first use
};

// Makes room for one more element: 0 (room already), -1 (block enlarged to twice the count,
// or allocated on first use), -2 (no memory), -5 (null vector).
LU_CORE_API int LuVectorCheckAlloc(LuVector *vector);
// Copies the element into slot count.
LU_CORE_API int LuVectorAppendBack(LuVector *vector, const void *element);
// Inserts before index (0 <= index < count, or any index >= 0 when empty).
LU_CORE_API int LuVectorInsert(LuVector *vector, const void *element, int index);
// Inserts after index (0 <= index < count, or any index >= 0 when empty).
LU_CORE_API int LuVectorAppend(LuVector *vector, const void *element, int index);
// after = 1: Append at index; otherwise Insert at index.
LU_CORE_API int LuVectorAddElement(LuVector *vector, const void *element, int index, char after);
// Removes the element at index; the block never shrinks.
LU_CORE_API int LuVectorRemoveIndex(LuVector *vector, int index);
// Sorts with the run-time's quicksort and the compare function.
LU_CORE_API int LuVectorSort(LuVector *vector);
// Binary search: returns an index and stores in *result (when not null) the last comparison,
// 0 meaning found at that index; an empty vector gives index 0 and -1.
LU_CORE_API int LuVectorFind(LuVector *vector, const void *element, int *result);
// Inserts at the sorted place unless an equal element exists (then nothing, result 0).
LU_CORE_API int LuVectorSortedInsert(LuVector *vector, const void *element);
// Inserts at the sorted place; an element equal to the one found goes after it.
LU_CORE_API int LuVectorSortedInsertAllowDuplicates(LuVector *vector, const void *element);
// Removes an equal element found by binary search; -4 when there is none.
LU_CORE_API int LuVectorRemoveSortedElement(LuVector *vector, const void *element);
// Releases the block; count, capacity and items become 0, element size, initial capacity and
// compare stay, so the vector can be used again at once.
LU_CORE_API int LuVectorFree(LuVector *vector);

LU_CORE_API int VectorCheckAlloc(vector_s *vector);
LU_CORE_API int VectorAppendBack(vector_s *vector, const void *element);
LU_CORE_API int VectorInsert(vector_s *vector, const void *element, int index);
LU_CORE_API int VectorAppend(vector_s *vector, const void *element, int index);
LU_CORE_API int VectorAddElement(vector_s *vector, const void *element, int index, char after);
LU_CORE_API int VectorRemoveIndex(vector_s *vector, int index);
LU_CORE_API void VectorSort(vector_s *vector);
LU_CORE_API int VectorFind(vector_s *vector, const void *element, int *result);
LU_CORE_API int VectorSortedInsert(vector_s *vector, const void *element);
LU_CORE_API int VectorRemoveSortedElement(vector_s *vector, const void *element);
// Releases the block and clears the whole structure, element size and compare included: set it
// up again before reuse.
LU_CORE_API void VectorFree(vector_s *vector);
