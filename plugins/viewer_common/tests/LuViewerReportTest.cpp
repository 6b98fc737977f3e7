// A validation report is written when it changes: repeats are held back until the effect is
// valid again, another report comes or the viewer forgets the last one.
#include "LuViewerReport.h"

#include <gtest/gtest.h>

namespace {

TEST(LuViewerReportTest, AReportIsWrittenOnlyWhenItChanges)
{
    struct Step
    {
        const char16_t *report; // u"" for a validation that found nothing
        bool forgetFirst;
        bool written;
    };
    const Step steps[] = {
        {u"A\n", false, true}, {u"A\n", false, false}, {u"A\n", false, false},
        {u"B\n", false, true}, {u"A\n", false, true},  {u"", false, false},
        {u"A\n", false, true}, {u"A\n", true, true},   {u"A\n", false, false},
    };
    LuViewerReport report;
    int index = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(index++);
        if (step.forgetFirst)
            report.Forget();
        EXPECT_EQ(step.written, report.ShouldWrite(step.report));
    }
}

} // namespace
