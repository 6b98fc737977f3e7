#include "LuUtilSaveCurrentDirectory.h"

#include "LuPath.h"

#include <unistd.h>

LuUtilSaveCurrentDirectory::LuUtilSaveCurrentDirectory()
    : m_directory(LuPathGetCurrentDirectory())
{}

LuUtilSaveCurrentDirectory::~LuUtilSaveCurrentDirectory()
{
    if (m_directory.empty())
        return;
    // Nothing to report from a destructor: a folder removed in the meantime stays left.
    int result = chdir(LuPathToNative(m_directory).c_str());
    (void)result;
}
