// Which variables of an effect the artist editor shows, and the list of its panels kept in step
// with them: a rebuild marks the panels of the variables it still finds with a new generation,
// makes panels for new ones, and drops the rest, so existing panels (and their edit controls)
// survive a rebuild. The panels follow the host's node order.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class LuNode;

// The variables that get a panel, in collection order and each once: first the nodes bound to
// the effect's shader constants (depth first) that are artist-editable and not predefined, then
// the textures named by the effect's texture objects that are artist-editable and no renderable
// texture. Empty without an effect.
std::vector<LuNode *> LuCollectArtistVariables(LuNode *effect);

// The node whose panel shows a node: a variable's note (an LuStringVariable) is shown in the
// panel of the variable above it.
LuNode *LuArtistPanelNode(LuNode *node);
// Whether node is branch or lies below it; false for null.
bool LuArtistNodeInBranch(const LuNode *branch, const LuNode *node);

// The panels of the artist editor, owned, in display order. TPanel is any class; the list knows
// a panel only by the variable it was made for.
template <class TPanel> class LuArtistPanelList
{
public:
    // Makes the panel of a variable; null leaves the variable without a panel.
    typedef std::function<TPanel *(LuNode *)> Factory;
    // The host's order of two nodes (ILuApplication::CompareNodes): above 0 when a follows b.
    typedef std::function<int(LuNode *, LuNode *)> Compare;

    int GetCount() const { return static_cast<int>(entries.size()); }
    TPanel *GetPanel(int index) const { return entries[index].panel.get(); }
    LuNode *GetVariable(int index) const { return entries[index].variable; }
    int GetGeneration() const { return generation; }

    // The first panel whose variable is the node (a note stands for its variable); null when
    // none.
    TPanel *Find(LuNode *node) const
    {
        LuNode *variable = LuArtistPanelNode(node);
        if (!variable)
            return nullptr;
        for (const Entry &entry : entries)
            if (entry.variable == variable)
                return entry.panel.get();
        return nullptr;
    }

    // Starts a new generation and marks the panels of the effect's variables with it, making
    // the missing ones. True when a panel was made, and without an effect (nothing is
    // collected, which counts as a change).
    bool Collect(LuNode *effect, const Factory &make)
    {
        ++generation;
        if (!effect)
            return true;
        bool made = false;
        for (LuNode *variable : LuCollectArtistVariables(effect))
            made = AddOrMark(variable, make) || made;
        return made;
    }

    // Drops every panel that the latest collection did not mark; removed is told of each before
    // it is deleted. True when any went.
    bool Sweep(const std::function<void(TPanel *)> &removed = nullptr)
    {
        int current = generation;
        return RemoveIf([current](const LuNode *, int marked) { return marked != current; },
                        removed);
    }

    // Drops the panels of the variables that lie in the node's branch (the node about to leave
    // the tree), so that no panel outlives its variable. True when any went.
    bool DropBranch(const LuNode *node, const std::function<void(TPanel *)> &removed = nullptr)
    {
        return RemoveIf(
            [node](const LuNode *variable, int) { return LuArtistNodeInBranch(node, variable); },
            removed);
    }

    // Puts the panels in the host's order. A list already in order (the usual case after a
    // rebuild) costs one comparison per neighbouring pair; otherwise a stable merge sort runs.
    // The host's comparison walks the tree, so an exchange sort over every pair would take
    // seconds for an effect with a thousand artist variables.
    void Sort(const Compare &compare)
    {
        bool ordered = true;
        for (size_t i = 1; i < entries.size() && ordered; ++i)
            ordered = compare(entries[i - 1].variable, entries[i].variable) <= 0;
        if (ordered)
            return;
        std::stable_sort(entries.begin(), entries.end(),
                         [&compare](const Entry &a, const Entry &b) {
                             return compare(a.variable, b.variable) < 0;
                         });
    }

    // Deletes every panel.
    void Clear() { entries.clear(); }

private:
    struct Entry
    {
        LuNode *variable = nullptr;
        int generation = 0;
        std::unique_ptr<TPanel> panel;
    };

    // The variable's panel takes the current generation; one is made when there is none. True
    // when one was made.
    bool AddOrMark(LuNode *variable, const Factory &make)
    {
        for (Entry &entry : entries) {
            if (entry.variable == variable) {
                entry.generation = generation;
                return false;
            }
        }
        TPanel *panel = make ? make(variable) : nullptr;
        if (!panel)
            return false;
        Entry entry;
        entry.variable = variable;
        entry.generation = generation;
        entry.panel.reset(panel);
        entries.push_back(std::move(entry));
        return true;
    }

    bool RemoveIf(const std::function<bool(const LuNode *, int)> &doomed,
                  const std::function<void(TPanel *)> &removed)
    {
        bool any = false;
        for (auto it = entries.begin(); it != entries.end();) {
            if (!doomed(it->variable, it->generation)) {
                ++it;
                continue;
            }
            if (removed)
                removed(it->panel.get());
            it = entries.erase(it);
            any = true;
        }
        return any;
    }

    std::vector<Entry> entries;
    int generation = 0;
};
