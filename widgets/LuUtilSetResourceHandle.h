// A scoped switch of the module whose resources the framework loads. Qt widgets need no
// resource module, so the switch only records which module is current while it lives; nested
// switches restore the one before them when they end.
#pragma once

class LuUtilSetResourceHandle
{
public:
    explicit LuUtilSetResourceHandle(void *module);
    ~LuUtilSetResourceHandle();
    LuUtilSetResourceHandle(const LuUtilSetResourceHandle &) = delete;
    LuUtilSetResourceHandle &operator=(const LuUtilSetResourceHandle &) = delete;

    // The module made current by the innermost live switch (null when none lives).
    static void *GetCurrent();

private:
    void *m_previous;
};
