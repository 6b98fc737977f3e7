// LuTable: an ordered table of fixed-size records. Records can be inserted and removed anywhere
// in the order while each keeps the storage slot in which it was first placed: reordering and
// removal move only 4-byte slot numbers, and slots freed by removal are reused, most recently
// freed first. The record at position i is the storage element whose slot is element i of the
// index array (position -> slot -> record); the table's size is the index array's count.
#pragma once

#include "LuUtilAPI.h"
#include "LuVector.h"

struct LuTable
{
    vector_s storage;   // every record ever placed, in slot order
    vector_s index;     // int slot numbers in the table's order
    vector_s freeSlots; // int slots of removed records, most recently freed last
};

// Clears all three arrays and sets the element sizes (record size; 4 for the slot arrays).
// Nothing is allocated until the first record is added.
LU_UTIL_API void LuTableInit(LuTable *table, int recordSize);
// Releases the arrays' memory; the table must be initialised again before use.
LU_UTIL_API void LuTableFree(LuTable *table);
// Copies the record into a slot (the most recently freed one, else a new one) and inserts the
// slot into the order: after the record at position when `after` is 1, else before it. Into an
// empty table, position 0 with after 0. When the record cannot be stored or the position is
// rejected, the table is left as it was.
LU_UTIL_API void LuTableAddElement(LuTable *table, void *record, int position, int after);
// Removes the record at position from the order and frees its slot; its bytes stay until the
// slot is reused. A position outside the table does nothing.
LU_UTIL_API void LuTableRemoveIndex(LuTable *table, int position);
// Empties the table, keeping the memory; the next record goes to slot 0 again.
LU_UTIL_API void LuTableClear(LuTable *table);
