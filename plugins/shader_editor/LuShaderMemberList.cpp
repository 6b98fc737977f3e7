/*
 * Turns the expression before the caret into a completion list. The expression is cut out of the
 * text and, for GLSL, compared with the built-in vectors. Otherwise the parser finds the variable
 * for its first part, and each further part is looked up as a member of the struct before it. The
 * type reached at the end decides between member names and vector components.
 */
#include "LuShaderMemberList.h"

#include "ILuUtilDeclParser.h"

namespace {

bool IsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// The GLSL built-ins that are vectors, with their component counts.
struct BuiltInVector
{
    const char16_t *name;
    int components;
};

// These are compared with the whole expression, so "gl_Position" matches while "gl_Position.x"
// goes on to the parser.
const BuiltInVector kGLSLBuiltInVectors[] = {
    {u"gl_Position", 4},       {u"gl_ClipVertex", 4},     {u"gl_Color", 4},
    {u"gl_SecondaryColor", 4}, {u"gl_Vertex", 4},         {u"gl_MultiTexCoord0", 4},
    {u"gl_MultiTexCoord1", 4}, {u"gl_MultiTexCoord2", 4}, {u"gl_MultiTexCoord3", 4},
    {u"gl_MultiTexCoord4", 4}, {u"gl_MultiTexCoord5", 4}, {u"gl_MultiTexCoord6", 4},
    {u"gl_MultiTexCoord7", 4}, {u"gl_Normal", 3},
};

void Components(int count, std::vector<std::u16string> &items)
{
    // A count of 3 gives x, y and z; counts above 4 stop at w.
    static const char16_t *const kNames[] = {u"x", u"y", u"z", u"w"};
    items.clear();
    for (int i = 0; i < count && i < 4; ++i)
        items.push_back(kNames[i]);
}

// The result has at least one part, even for an empty expression, so the caller may read parts[0].
// "light.colour" gives two parts, and "a..b" gives "a", an empty part and "b".
std::vector<std::u16string> Split(const std::u16string &expression)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = expression.find(u'.', start);
        parts.push_back(expression.substr(start, dot == std::u16string::npos ? std::u16string::npos
                                                                             : dot - start));
        if (dot == std::u16string::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

} // namespace

// The ids depend on the language: 49 is a vector in HLSL but not in GLSL. The caller must
// therefore pass the flag that fits the parser.
bool LuShaderIsVectorKind(int kind, bool openGL)
{
    if (openGL)
        return (kind >= 46 && kind <= 48) || (kind >= 50 && kind <= 52) ||
               (kind >= 54 && kind <= 56);
    return (kind >= 46 && kind <= 49) || (kind >= 67 && kind <= 70) || (kind >= 88 && kind <= 91) ||
           (kind >= 109 && kind <= 112);
}

int LuShaderStructKind(bool openGL)
{
    return openGL ? 43 : 44;
}

bool LuShaderExpressionBefore(const std::u16string &text, int caret, std::u16string &expression)
{
    expression.clear();
    // A caret beyond the text is treated as its end; one at or before the start finds nothing and
    // gives false.
    int i = caret > static_cast<int>(text.size()) ? static_cast<int>(text.size()) : caret;
    --i;
    while (i >= 0 && !IsWordChar(text[i]))
        --i;
    if (i < 0)
        return false;
    // The end is fixed before dots are accepted, so the caret's own dot stays outside. In "a =
    // light." with the caret at 10, the end is 9, the scan stops at the space at 3, and the result
    // is "light".
    int end = i + 1;
    while (i >= 0 && (IsWordChar(text[i]) || text[i] == u'.'))
        --i;
    expression = text.substr(i + 1, end - (i + 1));
    return true;
}

bool LuShaderMemberList(const std::u16string &text, int caret, ILuUtilDeclParser *parser,
                        bool openGL, std::vector<std::u16string> &items)
{
    items.clear();
    std::u16string expression;
    if (!LuShaderExpressionBefore(text, caret, expression))
        return false;
    // The built-ins come before the parser check, so they are listed even with a null parser.
    if (openGL)
        for (const BuiltInVector &vector : kGLSLBuiltInVectors)
            if (expression == vector.name) {
                Components(vector.components, items);
                return true;
            }
    if (!parser)
        return false;

    const int structKind = LuShaderStructKind(openGL);
    std::vector<std::u16string> parts = Split(expression);
    const ILuUtilDeclParser::IVariable *variable = parser->FindVariable(caret, parts[0].c_str());
    // A part that follows something other than a struct, or names no member, makes the variable
    // null, which ends the loop and leads to false below.
    for (size_t i = 1; variable && i < parts.size(); ++i) {
        const ILuUtilDeclParser::IDataType *type = variable->GetDataType();
        const ILuUtilDeclParser::IStructType *structType =
            type && type->GetId() == structKind
                ? dynamic_cast<const ILuUtilDeclParser::IStructType *>(type)
                : nullptr;
        variable = structType ? structType->FindMember(parts[i].c_str()) : nullptr;
    }
    if (!variable || !variable->GetDataType())
        return false;

    const ILuUtilDeclParser::IDataType *type = variable->GetDataType();
    if (type->GetId() == structKind) {
        const ILuUtilDeclParser::IStructType *structType =
            dynamic_cast<const ILuUtilDeclParser::IStructType *>(type);
        if (!structType)
            return false;
        // Null members are skipped. A struct without members still returns true, with an empty
        // list.
        for (int m = 0; m < structType->GetMemberCount(); ++m)
            if (const ILuUtilDeclParser::IVariable *member = structType->GetMember(m))
                items.push_back(
                    std::u16string(member->GetName().GetBuffer(), member->GetName().GetLength()));
        return true;
    }
    if (LuShaderIsVectorKind(type->GetId(), openGL)) {
        // Every vector lists all four components, whatever its size.
        Components(4, items);
        return true;
    }
    return false;
}
