/*
 * Computes selections from the snapshot taken at the band's start and the present rectangle alone,
 * so an item the band has left returns to its old state.
 */
#include "LuWorkspaceBandSelection.h"

void LuWorkspaceBandSelection::Begin(const std::vector<std::pair<std::u16string, bool>> &selection)
{
    startSelection.clear();
    startSelection.reserve(selection.size());
    for (const auto &entry : selection)
        startSelection.emplace(entry.first, entry.second);
}

QRect LuWorkspaceBandSelection::BandRect(const QPoint &press, const QPoint &current)
{
    return QRect(press, current).normalized();
}

std::vector<LuWorkspaceBandSelection::Change>
LuWorkspaceBandSelection::Apply(const std::vector<Item> &items, const QRect &band) const
{
    std::vector<Change> changes;
    changes.reserve(items.size());
    for (const Item &item : items) {
        auto found = startSelection.find(item.key);
        if (found == startSelection.end())
            continue;
        bool inside = item.label.intersects(band);
        // An item selected at the start becomes false inside the band and true outside it.
        // Unchanged items are reported too.
        changes.push_back({item.key, inside ? !found->second : found->second});
    }
    return changes;
}
