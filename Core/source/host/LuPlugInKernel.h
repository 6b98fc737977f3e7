// The outer form every plug-in library shares: one kernel per library that creates and owns the
// library's plug-in object, and the five entry points the host's plug-in manager binds by name.
// A library with one plug-in object writes, in one source file:
//
//     LU_DEFINE_PLUGIN_LIBRARY(CLuMyPlugIn)
//
// where CLuMyPlugIn derives from the kind interface of its type and fills its LuPlugInInfo in its
// constructor. The kernel is a function-local static, so it exists from the first call of any
// entry point until the library is unloaded; the host frees the object (LuFreePlugIn) before it
// uninitialises and unloads the library.
#pragma once

#include "ILuPlugIn.h"

#include <new>

template <class TPlugIn> class LuPlugInKernel
{
public:
    static LuPlugInKernel &Get()
    {
        static LuPlugInKernel kernel;
        return kernel;
    }

    // Creates the plug-in object; a failed allocation leaves none, and the host skips it.
    bool Init()
    {
        initialized = true;
        if (!plugIn)
            plugIn = new (std::nothrow) TPlugIn;
        return true;
    }
    int GetNumPlugIns() const { return 1; }
    // Every index hands out the one object (null before Init and after FreePlugIn).
    void GetPlugIn(int, ILuPlugIn **out) const
    {
        if (out)
            *out = plugIn;
    }
    // Uninitialises and deletes the object once; later calls do nothing.
    void FreePlugIn(ILuPlugIn *)
    {
        if (!plugIn)
            return;
        plugIn->Uninitialize();
        delete plugIn;
        plugIn = nullptr;
    }
    void Uninitialize() { initialized = false; }
    bool IsInitialized() const { return initialized; }

private:
    LuPlugInKernel() = default;
    // The host frees the object before the library goes; the kernel never deletes it itself.
    ~LuPlugInKernel() = default;
    LuPlugInKernel(const LuPlugInKernel &) = delete;
    LuPlugInKernel &operator=(const LuPlugInKernel &) = delete;

    TPlugIn *plugIn = nullptr;
    bool initialized = false;
};

// The five entry points of a library whose kernel holds one TPlugIn.
#define LU_DEFINE_PLUGIN_LIBRARY(TPlugIn)                                                          \
    LU_PLUGIN_EXPORT bool LuInitPlugInDLL()                                                        \
    {                                                                                              \
        return LuPlugInKernel<TPlugIn>::Get().Init();                                              \
    }                                                                                              \
    LU_PLUGIN_EXPORT int LuGetNumPlugIns()                                                         \
    {                                                                                              \
        return LuPlugInKernel<TPlugIn>::Get().GetNumPlugIns();                                     \
    }                                                                                              \
    LU_PLUGIN_EXPORT void LuGetPlugIn(int index, ILuPlugIn **plugIn)                               \
    {                                                                                              \
        LuPlugInKernel<TPlugIn>::Get().GetPlugIn(index, plugIn);                                   \
    }                                                                                              \
    LU_PLUGIN_EXPORT void LuFreePlugIn(ILuPlugIn *plugIn)                                          \
    {                                                                                              \
        LuPlugInKernel<TPlugIn>::Get().FreePlugIn(plugIn);                                         \
    }                                                                                              \
    LU_PLUGIN_EXPORT void LuUninitializePlugInDLL()                                                \
    {                                                                                              \
        LuPlugInKernel<TPlugIn>::Get().Uninitialize();                                             \
    }
