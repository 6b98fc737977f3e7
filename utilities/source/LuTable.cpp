#include "LuTable.h"

#include <cstring>

namespace {

int *Slots(const vector_s &vector)
{
    return static_cast<int *>(vector.items);
}

void Setup(vector_s &vector, int elementSize)
{
    std::memset(&vector, 0, sizeof(vector));
    vector.elementSize = elementSize;
}

} // namespace

void LuTableInit(LuTable *table, int recordSize)
{
    Setup(table->storage, recordSize);
    Setup(table->index, static_cast<int>(sizeof(int)));
    Setup(table->freeSlots, static_cast<int>(sizeof(int)));
}

void LuTableFree(LuTable *table)
{
    VectorFree(&table->storage);
    VectorFree(&table->index);
    VectorFree(&table->freeSlots);
}

void LuTableAddElement(LuTable *table, void *record, int position, int after)
{
    int slot;
    bool reused = false;
    if (table->freeSlots.count > 0) {
        slot = Slots(table->freeSlots)[table->freeSlots.count - 1];
        std::memcpy(static_cast<unsigned char *>(table->storage.items) +
                        static_cast<size_t>(slot) * static_cast<size_t>(table->storage.elementSize),
                    record, static_cast<size_t>(table->storage.elementSize));
        table->freeSlots.count -= 1;
        reused = true;
    } else {
        // A failed append stores nothing; count - 1 would then name another record's slot.
        if (VectorAppendBack(&table->storage, record) != 0)
            return;
        slot = table->storage.count - 1;
    }
    if (VectorAddElement(&table->index, &slot, position, after == 1 ? 1 : 0) == 0)
        return;
    // The position was rejected: give the slot back rather than leave it used by nothing.
    if (reused)
        table->freeSlots.count += 1;
    else
        table->storage.count -= 1;
}

void LuTableRemoveIndex(LuTable *table, int position)
{
    if (position < 0 || position >= table->index.count)
        return;
    const int slot = Slots(table->index)[position];
    if (VectorAppendBack(&table->freeSlots, &slot) != 0)
        return; // keep the record in the order rather than lose track of its slot
    VectorRemoveIndex(&table->index, position);
}

void LuTableClear(LuTable *table)
{
    table->storage.count = 0;
    table->index.count = 0;
    table->freeSlots.count = 0;
}
