// A viewer's validation report in the Output pane ("RENDERING ERROR(s)" and what is wrong): it
// is written when it differs from the last one written, so an edit that changes nothing about
// what is wrong (each move of a colour picker over an effect that cannot render) does not repeat
// the whole block. A validation that finds nothing wrong, another effect shown or a compile
// asked for lets the next report through again.
#pragma once

#include <string>

class LuViewerReport
{
public:
    // Whether a validation's report is to be written now; an empty report (nothing wrong)
    // writes nothing and lets the next one through.
    bool ShouldWrite(const std::u16string &report);
    // The next report is written whatever it says.
    void Forget() { m_last.clear(); }

private:
    std::u16string m_last;
};
