/*
 * Turns glslang's log into message lines of the form "file(line): error X3000: text" and edits
 * text already in that form. LuDx9RewriteGlslangLog splits each log line into file, line and text,
 * puts type names into HLSL's words, picks a number with CodeFor and lets LuDx9FormatShaderMessage
 * write the result. LuDx9ReduceShaderMessages and LuDx9PlaceShaderMessages read such lines back
 * through ParseMessage, so the written form and that parser must change together. No state
 * outlives a call.
 */
#include "LuDx9ShaderMessages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Error numbers of the Direct3D compiler for the messages that have a clear counterpart. Only
// the compiler's own words count: what stands in quotes is the user's text (names, the words of
// an #error line) and is left out before the search.
int CodeFor(const std::string &text, bool error)
{
    // For "undeclared identifier 'unexpected'" only the words before the quote are kept, so the
    // user's name cannot choose the number.
    std::string own;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted)
            own += c;
    }
    // The first fragment found decides, and case counts. The general syntax phrases stand last, so
    // a message that also holds a more specific phrase gets the number of that one.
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
        {"already has a body", 3003},
        {"Missing entry point", 3501},
        {"entry point", 3501},
        {"Could not process include directive", 1507},
        {"failed to open source file", 1507},
        {"Macro redefined", 1519},
        {"unrecognized attribute", 3554},
        {"attribute does not apply", 3554},
        {"syntax error", 3000},
        {"Expected", 3000},
        {"unexpected", 3000},
    };
    for (const auto &e : table)
        if (own.find(e.fragment) != std::string::npos)
            return e.code;
    // An error without a counterpart is reported as X3000, a warning as X0000.
    return error ? 3000 : 0;
}

// One message line split into its location, kind and text; false for other lines.
struct ParsedMessage
{
    // Empty for the main source.
    std::string file;
    // 0 when the message names no line.
    int line = 0;
    bool error = false;
};

// Leaves parsed untouched when it returns false, so callers must test the result before they read
// it.
bool ParseMessage(const std::string &message, ParsedMessage &parsed)
{
    const size_t kind = message.find(": error X") != std::string::npos
                            ? message.find(": error X")
                            : message.find(": warning X");
    // A message with neither file nor line starts directly with its kind, without the ": "
    // searched for above, and needs this separate test.
    size_t bare = std::string::npos;
    if (kind == std::string::npos) {
        if (message.compare(0, 7, "error X") == 0 || message.compare(0, 9, "warning X") == 0)
            bare = 0;
        else
            return false;
    }
    parsed = ParsedMessage();
    if (bare == 0) {
        parsed.error = message[0] == 'e';
        return true;
    }
    parsed.error = message.compare(kind, 9, ": error X") == 0;
    const std::string location = message.substr(0, kind);
    const size_t open = location.rfind('(');
    if (open != std::string::npos && !location.empty() && location.back() == ')') {
        parsed.file = location.substr(0, open);
        parsed.line = atoi(location.c_str() + open + 1);
    } else {
        parsed.file = location;
    }
    return true;
}

// glslang's description of one type, "[qualifiers] [N-element array of] [N-component vector of |
// CxR matrix of] base", in HLSL's words; empty when it is not one.
std::string HlslTypeOf(const std::string &description)
{
    static const char *const qualifiers[] = {
        "temp", "const",    "uniform",   "in", "out",   "inout",   "global", "smooth",
        "flat", "readonly", "writeonly", "(",  "highp", "mediump", "lowp"};
    std::istringstream words(description);
    std::vector<std::string> list;
    std::string word;
    while (words >> word)
        list.push_back(word);
    size_t i = 0;
    while (i < list.size()) {
        bool qualifier = false;
        for (const char *q : qualifiers)
            qualifier = qualifier || list[i] == q;
        if (!qualifier)
            break;
        ++i;
    }
    std::string arrays;
    int rows = 0, columns = 0;
    // Sizes are gathered in the order read, so "2-element array of 3-element array of float" ends
    // as float[2][3].
    while (i + 2 < list.size() && list[i + 1] == "array" && list[i + 2] == "of") {
        const std::string &count = list[i];
        const size_t dash = count.find("-element");
        if (dash == std::string::npos)
            return std::string();
        arrays += "[" + count.substr(0, dash) + "]";
        i += 3;
    }
    if (i + 2 < list.size() && list[i + 1] == "vector" && list[i + 2] == "of") {
        // atoi stops at the hyphen, so "3-component" yields 3.
        columns = atoi(list[i].c_str());
        i += 3;
    } else if (i + 2 < list.size() && list[i + 1] == "matrix" && list[i + 2] == "of") {
        // glslang counts columns first; HLSL names rows first.
        const size_t x = list[i].find('X');
        if (x == std::string::npos)
            return std::string();
        // "4X3" gives 4 columns and 3 rows, written below as float3x4.
        columns = atoi(list[i].c_str());
        rows = atoi(list[i].c_str() + x + 1);
        i += 3;
    }
    // Exactly one word, the base, must be left; this also turns away empty text and ordinary
    // phrases.
    if (i + 1 != list.size())
        return std::string();
    std::string base = list[i];
    if (base == "float" || base == "int" || base == "uint" || base == "bool" || base == "half" ||
        base == "double") {
        if (rows > 0)
            base += std::to_string(rows) + "x" + std::to_string(columns);
        else if (columns > 0)
            base += std::to_string(columns);
    } else if (rows > 0 || columns > 0) {
        // Only the listed scalar types can form a vector or matrix. Another single word is
        // returned as it stands, followed by its array sizes.
        return std::string();
    }
    return base + arrays;
}

// The carriage return is removed too, since getline leaves it at the end of a line from a CRLF
// log.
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
    // Without a location the line begins with "error X" or "warning X", the bare form ParseMessage
    // looks for.
    if (!out.empty())
        out += ": ";
    // The number is held to four digits and a negative one becomes 0, so this part fits buf; the
    // text, of any length, is appended outside it.
    snprintf(buf, sizeof(buf), "%s X%04d: ", error ? "error" : "warning",
             code < 0 ? 0 : code % 10000);
    out += buf;
    out += text;
    out += '\n';
    return out;
}

// The counters are added to, not set, so the caller gives them their starting values; either may
// be null. Lines without an ERROR or WARNING prefix are dropped.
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
        std::string body = LuDx9HlslTypeWords(Trim(rest.substr(pos)));
        if (line > 0 && (file == "0" || file == mainName || file.empty()))
            file.clear();
        // glslang: "'token' : text" -> "text 'token'"
        if (body.size() > 2 && body[0] == '\'') {
            // "'foo' : undeclared identifier" becomes "undeclared identifier 'foo'"; with an empty
            // token only the text remains.
            const size_t q = body.find("' : ");
            if (q != std::string::npos) {
                const std::string tok = body.substr(1, q - 1);
                std::string text = Trim(body.substr(q + 4));
                // The quotes make CodeFor skip the user's words, so an #error line that mentions
                // an "undeclared identifier" still gets X3000.
                if (tok == "#error")
                    body = "#error directive: '" + text + "'"; // the user's own words
                else
                    body = tok.empty() ? text : (text.empty() ? tok : text + " '" + tok + "'");
            }
        }
        if (body.empty())
            continue;
        out += LuDx9FormatShaderMessage(file, line, error, CodeFor(body, error), body);
        if (error && errors)
            ++*errors;
        if (!error && warnings)
            ++*warnings;
    }
    return out;
}

std::string LuDx9HlslTypeWords(const std::string &text)
{
    // glslang quotes a type with a leading blank: "' temp 4-element array of float'".
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find("' ", at);
        if (open == std::string::npos)
            break;
        const size_t close = text.find('\'', open + 2);
        if (close == std::string::npos)
            break;
        const std::string type = HlslTypeOf(text.substr(open + 2, close - open - 2));
        // The quote found may be the closing one of an earlier word, as in "'x' : cannot convert
        // from ' temp float'". Only that quote is copied and the search resumes behind it, so the
        // next quote can still open a type.
        if (type.empty()) {
            out.append(text, at, open + 1 - at);
            at = open + 1;
            continue;
        }
        out.append(text, at, open - at);
        out += "'" + type + "'";
        // Continues behind the closing quote, which would otherwise pass for an opening one when a
        // blank follows.
        at = close + 1;
    }
    out.append(text, at, std::string::npos);
    return out;
}

std::string LuDx9ReduceShaderMessages(const std::string &messages)
{
    std::string out;
    std::set<std::pair<std::string, int>> seen;
    std::istringstream in(messages);
    std::string message;
    while (std::getline(in, message)) {
        ParsedMessage parsed;
        // The insert runs last, so only errors with a line claim a place in the set: a warning at
        // (12) neither hides an error there nor is hidden by one, and inc.h(12) counts apart from
        // (12).
        if (ParseMessage(message, parsed) && parsed.error && parsed.line > 0 &&
            !seen.insert(std::make_pair(parsed.file, parsed.line)).second)
            continue;
        out += message;
        out += '\n';
    }
    return out;
}

// Run before LuDx9ReduceShaderMessages, this would give several errors without a line the same
// one, and the reduction would then keep only the first.
std::string LuDx9PlaceShaderMessages(const std::string &messages, int line)
{
    if (line <= 0)
        return messages;
    std::string out;
    std::istringstream in(messages);
    std::string message;
    while (std::getline(in, message)) {
        ParsedMessage parsed;
        // A message that names a file but no line is left alone, since the given line belongs to
        // the main source.
        if (ParseMessage(message, parsed) && parsed.line <= 0 && parsed.file.empty()) {
            const size_t kind = message.find(parsed.error ? "error X" : "warning X");
            message = "(" + std::to_string(line) + "): " + message.substr(kind);
        }
        out += message;
        out += '\n';
    }
    return out;
}
