// The band selection of the workspace tree: while the mouse drags a rectangle over the tree, every
// item whose label the band crosses shows the inverse of the selection it had when the band
// began, and every other item shows that selection again. So a band over unselected items selects
// them, and with Ctrl (whose press keeps the selection) a band adds items or takes selected ones
// out, as Ctrl-clicks do.
#pragma once

#include <QPoint>
#include <QRect>
#include <string>
#include <unordered_map>
#include <vector>

class LuWorkspaceBandSelection
{
public:
    // An item as the band sees it: its node key and its label's rectangle in the tree's client
    // coordinates.
    struct Item
    {
        std::u16string key;
        QRect label;
    };
    // What an item's selection becomes.
    struct Change
    {
        std::u16string key;
        bool selected;
    };

    // The band map: each item's selection when the band begins, by node key.
    void Begin(const std::vector<std::pair<std::u16string, bool>> &selection);
    void Clear() { startSelection.clear(); }
    bool IsEmpty() const { return startSelection.empty(); }

    // The rectangle between the press point and the current point, both corners included.
    static QRect BandRect(const QPoint &press, const QPoint &current);

    // The selection of each listed item with the band at band; items the band map does not know
    // (made after the band began) are left out, and so keep what they have.
    std::vector<Change> Apply(const std::vector<Item> &items, const QRect &band) const;

private:
    std::unordered_map<std::u16string, bool> startSelection;
};
