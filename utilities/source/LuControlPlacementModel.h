// The bindings and rectangle arithmetic behind LuControlPlacementContainer, over the window
// interface ILuPlacementWindows, so the layout is computed and tested without a display.
#pragma once

#include "ILuPlacementWindows.h"
#include "LuControlPlacementContainer.h"

#include <list>
#include <vector>

class LuControlPlacementModel
{
public:
    typedef LuControlPlacementContainer::LuControlLocationType LocationType;

    // The windows answer every query of this model (not owned).
    explicit LuControlPlacementModel(ILuPlacementWindows &windows);

    void Bind(LuPlacementWindow control, LocationType controlEdge, LuPlacementWindow reference,
              LocationType referenceEdge, int offset, float fraction, bool visible);
    void Attach(LuControlPlacementModel *child);
    void Process();
    void Empty();

    // The shortcut bindings of the container, with the parent (or reference) read from the
    // window interface. Each does nothing unless both windows exist.
    void BindEdge(LuPlacementWindow control, LocationType edge, int distance, bool relative);
    void BindNextTo(LuPlacementWindow control, LuPlacementWindow reference, LocationType edge,
                    int distance);
    void BindRelativeTo(LuPlacementWindow control, LuPlacementWindow reference);
    void BindVisibility(LuPlacementWindow control, bool visible);

    LuRect *GetWindowRect(LuPlacementWindow window);
    static int *GetRectLocationValuePtr(LuRect *rect, LocationType type);
    static int GetRectLocationValue(const LuRect *rect, LocationType type, float fraction);

    int BindingCount() const { return static_cast<int>(m_bindings.size()); }

private:
    struct Binding
    {
        LuPlacementWindow control;
        LocationType controlEdge;
        LuPlacementWindow reference;
        LocationType referenceEdge;
        int offset;
        float fraction;
        bool visible;
        LuControlPlacementModel *child; // when set, the other fields are ignored
    };
    struct CacheEntry
    {
        LuPlacementWindow window;
        LuRect rect;
    };

    // A binding of a window (not a child container) whose control, reference and control's
    // parent all exist.
    bool IsLive(const Binding &binding);

    ILuPlacementWindows &m_windows;
    std::vector<Binding> m_bindings;
    // A list so that rectangle pointers handed out stay valid as entries are added.
    std::list<CacheEntry> m_rects;
};
