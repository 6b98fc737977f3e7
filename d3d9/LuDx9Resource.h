// Base of every object a device creates. A resource belongs to its device: the device keeps a
// list of live resources so that, when the device goes away first, it can delete their GL
// objects while its context still exists; the resources themselves stay valid (and empty)
// until their last Release.
#pragma once

#include "LuD3DTypes.h"
#include "LuDx9Unknown.h"

class LuDx9Device;

class LU_DX9_API LuDx9Resource : public LuDx9Unknown
{
public:
    // The last Release deletes GL objects, so it makes the device's context current first.
    uint32_t Release() override;

    LuD3DResourceType GetType() const { return m_type; }
    LuD3DPool GetPool() const { return m_pool; }
    // The device, or null once the device has been destroyed.
    LuDx9Device *GetDevice() const { return m_device; }

protected:
    // Registered resources join the device's list; parts of a texture (its surfaces and
    // volumes) are not registered, their texture is.
    LuDx9Resource(LuDx9Device *device, LuD3DResourceType type, LuD3DPool pool, bool registered);
    ~LuDx9Resource() override;

    // Deletes the GL objects; called by the device before it destroys its context, and by the
    // destructors of the derived classes.
    virtual void ReleaseGL() {}
    // Gives the GL objects up without deleting them: their context is gone.
    virtual void AbandonGL() {}
    // Makes the GL objects again after AbandonGL, in the device's new context: managed
    // resources with their contents from the CPU copies; default-pool contents are lost, as
    // Direct3D loses them.
    virtual void RestoreGL() {}
    // Makes the device's context current before a call touches GL; false when it cannot.
    bool MakeDeviceCurrent() const;

    LuDx9Device *m_device;

private:
    friend class LuDx9Device;
    void Detach();

    LuD3DResourceType m_type;
    LuD3DPool m_pool;
    bool m_registered;
    bool m_internal = false; // the device's own back buffer and depth surface
    LuDx9Resource *m_prev = nullptr;
    LuDx9Resource *m_next = nullptr;
};
