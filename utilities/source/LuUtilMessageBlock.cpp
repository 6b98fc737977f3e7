#include "LuUtilMessageBlock.h"

#include "ILuApplication.h"

LuUtilMessageBlock::LuUtilMessageBlock()
    : m_app(getLuApp())
{
    if (m_app)
        m_app->BeginMessageBlock();
}

LuUtilMessageBlock::~LuUtilMessageBlock()
{
    // The host may have gone while the block was open; never call a destroyed host.
    if (m_app && m_app == getLuApp())
        m_app->EndMessageBlock();
}
