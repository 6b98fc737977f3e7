/*
 * Ties an object to its device: construction puts a registered resource on the device's list,
 * destruction takes it off, and the last Release makes the device's context current so that
 * derived destructors can delete GL names.
 */
#include "LuDx9Resource.h"

#include "LuDx9Device.h"

LuDx9Resource::LuDx9Resource(LuDx9Device *device, LuD3DResourceType type, LuD3DPool pool,
                             bool registered)
    : m_device(device)
    , m_type(type)
    , m_pool(pool)
    , m_registered(registered)
{
    if (m_registered && m_device) {
        m_device->RegisterResource(this);
    }
}

LuDx9Resource::~LuDx9Resource()
{
    if (m_registered && m_device) {
        m_device->UnregisterResource(this);
    }
}

uint32_t LuDx9Resource::Release()
{
    if (RefCount() == 1 && m_device && !m_device->MakeTargetCurrent()) {
        // Deleting the names now would hit whatever context is current instead.
        AbandonGL();
    }
    return LuDx9Unknown::Release();
}

bool LuDx9Resource::MakeDeviceCurrent() const
{
    return !m_device || m_device->MakeTargetCurrent();
}

void LuDx9Resource::Detach()
{
    ReleaseGL();
    // With the pointer null, the destructor and later calls no longer reach for the device.
    m_device = nullptr;
}
