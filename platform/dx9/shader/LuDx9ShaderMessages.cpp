/*
 * Rewrites a GLSL compiler log as messages in the layout of the Direct3D compiler, such as "(12):
 * error X3004: undeclared identifier 'foo'". Each log line with an ERROR or WARNING prefix is cut
 * into file, line and body, the body picks a number from a table of text fragments, and the
 * formatter joins the parts. Lines without such a prefix are dropped. Nothing is kept between
 * calls.
 */
#include "LuDx9ShaderMessages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Error numbers of the Direct3D compiler for the messages that have a clear counterpart.
int CodeFor(const std::string &text, bool error)
{
    static const struct
    {
        const char *fragment;
        int code;
    } table[] = {
        {"undeclared identifier", 3004},
        {"unknown variable", 3004},
        {"no matching overloaded function", 3013},
        {"cannot convert", 3017},
        {"can't convert", 3017},
        {"l-value required", 3025},
        {"redefinition", 3003},
        {"Missing entry point", 3501},
        {"entry point", 3501},
        {"include", 1507},
        {"Macro redefined", 1519},
        {"unrecognized attribute", 3554},
        {"attribute does not apply", 3554},
        {"syntax error", 3000},
        {"Expected", 3000},
        {"unexpected", 3000},
    };
    // The first fragment found wins and case counts, so the order of the table matters: a text
    // with both "include" and "unexpected" in it gets 1507, not 3000.
    for (const auto &e : table)
        if (text.find(e.fragment) != std::string::npos)
            return e.code;
    // An unmatched error shares the number of a syntax error; an unmatched warning gets 0, which
    // prints as X0000.
    return error ? 3000 : 0;
}

std::string Trim(const std::string &s)
{
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

std::string LuDx9FormatShaderMessage(const std::string &file, int line, bool error, int code,
                                     const std::string &text)
{
    char buf[64];
    std::string out = file;
    if (line > 0) {
        snprintf(buf, sizeof(buf), "(%d)", line);
        out += buf;
    }
    if (!out.empty())
        out += ": ";
    // The number is held to four digits: 13004 would print as X3004 and a negative one as X0000.
    snprintf(buf, sizeof(buf), "%s X%04d: ", error ? "error" : "warning",
             code < 0 ? 0 : code % 10000);
    out += buf;
    out += text;
    out += '\n';
    return out;
}

std::string LuDx9RewriteGlslangLog(const std::string &log, const std::string &mainName, int *errors,
                                   int *warnings)
{
    std::string out;
    std::istringstream in(log);
    std::string raw;
    while (std::getline(in, raw)) {
        bool error;
        std::string rest;
        if (raw.compare(0, 7, "ERROR: ") == 0) {
            error = true;
            rest = raw.substr(7);
        } else if (raw.compare(0, 9, "WARNING: ") == 0) {
            error = false;
            rest = raw.substr(9);
        } else {
            continue;
        }
        // Summary lines carry no location and repeat what was said.
        if (rest.find("compilation errors.") != std::string::npos ||
            rest.find("compilation warnings.") != std::string::npos)
            continue;
        std::string file;
        int line = 0;
        // "<name>:<line>: " - the name ends at the last ':' that is followed by digits and ": ".
        size_t pos = 0;
        for (size_t c = rest.find(':'); c != std::string::npos; c = rest.find(':', c + 1)) {
            size_t d = c + 1;
            while (d < rest.size() && isdigit(static_cast<unsigned char>(rest[d])))
                ++d;
            if (d > c + 1 && d + 1 < rest.size() + 1 && rest.compare(d, 2, ": ") == 0) {
                file = rest.substr(0, c);
                line = atoi(rest.c_str() + c + 1);
                pos = d + 2;
                break;
            }
        }
        std::string body = Trim(rest.substr(pos));
        if (line > 0 && (file == "0" || file == mainName || file.empty()))
            file.clear();
        // glslang: "'token' : text" -> "text 'token'"
        if (body.size() > 2 && body[0] == '\'') {
            const size_t q = body.find("' : ");
            if (q != std::string::npos) {
                const std::string tok = body.substr(1, q - 1);
                std::string text = Trim(body.substr(q + 4));
                body = tok.empty() ? text : (text.empty() ? tok : text + " '" + tok + "'");
            }
        }
        if (body.empty())
            continue;
        out += LuDx9FormatShaderMessage(file, line, error, CodeFor(body, error), body);
        // The counters are added to, not reset, so one pair can sum several logs; either may be
        // null.
        if (error && errors)
            ++*errors;
        if (!error && warnings)
            ++*warnings;
    }
    return out;
}
