/*
 * Remembers even an empty report, so an error that returns is written again.
 */
#include "LuViewerReport.h"

bool LuViewerReport::ShouldWrite(const std::u16string &report)
{
    if (report == m_last)
        return false;
    m_last = report;
    return !report.empty();
}
