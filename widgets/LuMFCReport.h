// One line of text for the user from the control library: the host's output window when a host
// exists, standard error otherwise (tests, tools). The text is an argument, never a format.
#pragma once

#include <string>

void LuMFCReportLine(const std::u16string &text);
