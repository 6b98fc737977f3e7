/*
 * Turns shader text into lists of tokens, types, global variables and functions, without checking
 * the grammar. Parse runs the lexer, whose callbacks append tokens, closes the list with an end
 * marker, then lets Step walk it by index. Step hands declarations to ReadVariable,
 * ReadFunctionHeader or ReadStructure and passes over what it does not know. The current function
 * decides whether a variable is stored as a local or a global. The Find and Get methods search the
 * finished lists.
 */
#include "LuUtilDeclParser.h"

#include "LuErrorLog.h"

#include <new>

namespace LuUtilDeclParser {

namespace {

// Token's IsEnd, IsNumber, IsIdentifier and IsString test for these same numbers as literals, so
// both places must change together. The ids of operators, keywords and types lie above them.
const int kEndKind = 0;
const int kIntegerKind = 1;
const int kFloatKind = 2;
const int kIdentifierKind = 3;
const int kStringKind = 4;

// Stands in for a null type, so that Dump has a string to pass to %s.
const LuWChar *TypeName(const ILuUtilDeclParser::IDataType *type)
{
    return type ? type->GetName().GetBuffer() : u"";
}

} // namespace

// The owner getters of Variable are defined here because the header declares Function and
// StructType only by name at that point, and turning their pointers into interface pointers needs
// the full classes.
ILuUtilDeclParser::IFunction *Variable::GetFunction()
{
    return m_function;
}

const ILuUtilDeclParser::IFunction *Variable::GetFunction() const
{
    return m_function;
}

ILuUtilDeclParser::IStructType *Variable::GetStructType()
{
    return m_structType;
}

const ILuUtilDeclParser::IStructType *Variable::GetStructType() const
{
    return m_structType;
}

// ---- Parser ----

template <class I>
Parser<I>::Parser(const LuUtilDeclVocabulary &vocabulary, ILuUtilLexer *lexer)
    : m_vocabulary(vocabulary)
    , m_lexer(lexer)
{
    m_tokens.reserve(1024);
    LuUtilRegisterVocabulary(*m_lexer, m_vocabulary);
}

template <class I> Parser<I>::~Parser()
{
    Clear();
    ILuUtilLexer::DestroyLexer(m_lexer);
}

// Drops the results of the last Parse. The lists own their objects, so pointers handed out earlier
// by the Get and Find methods dangle from here on.
template <class I> void Parser<I>::Clear()
{
    m_tokens.clear();
    m_functions.clear();
    m_globals.clear();
    m_dataTypes.clear();
    m_currentFunction = nullptr;
    m_currentStruct = nullptr;
    m_depth = 0;
}

template <class I> int Parser<I>::Parse(const LuWChar *text)
{
    Clear();
    // The built-in types go in first and in id order, because ResolveType computes their index
    // from the id. Structures are appended behind them as they are read.
    for (int id = m_vocabulary.typeFirst; id <= m_vocabulary.typeLast; ++id)
        m_dataTypes.emplace_back(new DataType(m_vocabulary.TypeName(id).c_str(), id));

    m_lexer->SetCallback(this);
    m_lexer->Parse(text ? text : u"");
    m_lexer->SetCallback(nullptr);
    // The end marker takes the position of the last token, or 0 when the text gave none. It must
    // be in place before the walk starts, since TokenAt falls back on it.
    const int lastPosition = m_tokens.empty() ? 0 : m_tokens.back()->GetPosition();
    AddToken(kEndKind, lastPosition);

    // The loop ends because each Step moves i forward by at least one token; a new branch in Step
    // has to keep to that.
    int i = 0;
    while (i < static_cast<int>(m_tokens.size()))
        Step(i);
    m_currentFunction = nullptr;
    m_currentStruct = nullptr;
    m_depth = 0;
    // The count includes the end marker, so float a; gives 4.
    return static_cast<int>(m_tokens.size());
}

// The returned reference stays good while the list grows, because the list holds pointers. The
// callbacks use it to fill in the text or the number.
template <class I> Token &Parser<I>::AddToken(int kind, int position)
{
    const int index = static_cast<int>(m_tokens.size());
    m_tokens.emplace_back(new Token(m_vocabulary, kind, position, index));
    return *m_tokens.back();
}

template <class I> const Token &Parser<I>::TokenAt(int j) const
{
    // Clamping lets the readers look ahead without a check of their own: with 4 tokens, TokenAt(6)
    // is token 3, the end marker. The list must not be empty and j must not be negative.
    const int last = static_cast<int>(m_tokens.size()) - 1;
    return *m_tokens[static_cast<size_t>(j < last ? j : last)];
}

template <class I> ILuUtilDeclParser::IDataType *Parser<I>::ResolveType(const Token &token) const
{
    const int kind = token.GetKind();
    // A built-in type needs no search: HLSL float has the id 87 and typeFirst is 45, so it is
    // entry 42.
    if (kind >= m_vocabulary.typeFirst && kind <= m_vocabulary.typeLast)
        return m_dataTypes[static_cast<size_t>(kind - m_vocabulary.typeFirst)].get();
    if (kind == kIdentifierKind) {
        // The name of a structure arrives from the lexer as an identifier, so it counts as a type
        // only once ReadStructure has stored the structure. If two share a name, the first one is
        // found.
        for (const auto &type : m_dataTypes)
            if (type->GetId() == m_vocabulary.structKind && type->GetName() == token.GetText())
                return type.get();
    }
    return nullptr;
}

// Handles what starts at token i and leaves i behind the part it used. A type, a name and an open
// parenthesis start a function header, a type and a name without the parenthesis are a variable,
// and a token that fits nothing is stepped over.
template <class I> void Parser<I>::Step(int &i)
{
    const Token &t = TokenAt(i);
    if (ResolveType(t)) {
        const Token &u = TokenAt(i + 1);
        // A type with no name after it declares nothing, as in the expression float4(0, 0, 0, 1).
        if (u.IsEnd() || !u.IsIdentifier()) {
            i += 1;
        } else if (TokenAt(i + 2).GetKind() == LU_DECL_OP_OPEN_PAREN) {
            // Functions do not nest, so inside a body this pattern is no header and only the type
            // is stepped over.
            if (m_currentFunction)
                i += 1;
            else
                ReadFunctionHeader(i);
        } else if (std::unique_ptr<Variable> variable = ReadVariable(i)) {
            if (m_currentFunction) {
                variable->m_function = m_currentFunction;
                m_currentFunction->m_locals.push_back(std::move(variable));
            } else {
                m_globals.push_back(std::move(variable));
            }
        }
    } else if (t.GetKind() == m_vocabulary.structKind) {
        ReadStructure(i);
    } else if (t.GetKind() == LU_DECL_OP_OPEN_BRACE) {
        i += 1;
        m_depth += 1;
    } else if (t.GetKind() == LU_DECL_OP_CLOSE_BRACE) {
        i += 1;
        m_depth -= 1;
        // Only the brace that brings the depth back to 0 ends the function. In a body with one
        // inner block the depth runs 1, 2, 1, 0, and the function stays current until the last
        // step.
        if (m_depth == 0 && m_currentFunction) {
            m_currentFunction->m_end = t.GetPosition();
            m_currentFunction = nullptr;
        }
    } else {
        i += 1;
    }
}

// Reads a type, a name and an optional semantic, with i on the type at the start. For float4 p :
// POSITION it returns p with the semantic POSITION and leaves i on the token behind it. The
// variable gets the position of its type, not of its name, and the caller has to set its owner.
template <class I> std::unique_ptr<Variable> Parser<I>::ReadVariable(int &i)
{
    const Token &t = TokenAt(i);
    i += 1;
    IDataType *type = ResolveType(t);
    if (!type)
        return nullptr;
    const Token &n = TokenAt(i);
    i += 1;
    if (!n.IsIdentifier()) {
        // The languages differ here: HLSL counts the token after the type as used up, GLSL leaves
        // it for the caller.
        if (!m_vocabulary.failedVariableSkipsName)
            i -= 1; // look at the token after the type again
        return nullptr;
    }
    std::unique_ptr<Variable> variable(new Variable(type, n.GetText(), t.GetPosition()));
    if (TokenAt(i).GetKind() == LU_DECL_OP_COLON) {
        i += 1;
        if (TokenAt(i).IsIdentifier()) {
            variable->m_semantic = TokenAt(i).GetText();
            i += 1;
        }
    }
    return variable;
}

// Relies on Step having seen the type, the name and the open parenthesis. The body is not read
// here: i ends behind the header, and Step collects the locals for as long as m_currentFunction is
// set.
template <class I> void Parser<I>::ReadFunctionHeader(int &i)
{
    const Token &t = TokenAt(i);
    std::unique_ptr<Function> function(
        new Function(TokenAt(i + 1).GetText(), ResolveType(t), t.GetPosition()));
    // Leaves i on the open parenthesis, which the loop then passes over like any token that is not
    // a type.
    i += 2;
    while (TokenAt(i).GetKind() != LU_DECL_OP_CLOSE_PAREN) {
        // This test is what stops the loop on cut-off text, because TokenAt would return the end
        // marker for ever.
        if (TokenAt(i).IsEnd())
            return; // unfinished header: discarded
        if (ResolveType(TokenAt(i))) {
            if (std::unique_ptr<Variable> parameter = ReadVariable(i)) {
                parameter->m_function = function.get();
                function->m_parameters.push_back(std::move(parameter));
            }
        } else {
            i += 1;
        }
    }
    i += 1;
    if (TokenAt(i).GetKind() == LU_DECL_OP_COLON) {
        i += 1;
        if (TokenAt(i).IsIdentifier()) {
            function->m_semantic = TokenAt(i).GetText();
            i += 1;
        }
    }
    // The raw pointer is taken before the move. It stays valid, as does the one in each parameter,
    // because only the ownership changes hands and the object stays where it is.
    m_currentFunction = function.get();
    m_functions.push_back(std::move(function));
}

// A structure joins the types only at its closing brace, so a member of the structure's own type
// does not resolve, while later declarations can use the name. Members are told from other tokens
// by a type that ReadVariable can complete with a name.
template <class I> void Parser<I>::ReadStructure(int &i)
{
    const Token &k = TokenAt(i);
    i += 1;
    const Token &n = TokenAt(i);
    i += 1;
    if (!n.IsIdentifier())
        return;
    std::unique_ptr<StructType> structure(
        new StructType(n.GetText(), m_vocabulary.structKind, k.GetPosition()));
    m_currentStruct = structure.get();
    const Token &b = TokenAt(i);
    i += 1;
    if (b.GetKind() != LU_DECL_OP_OPEN_BRACE) {
        m_currentStruct = nullptr;
        m_depth = 0;
        return;
    }
    m_depth += 1;
    while (!TokenAt(i).IsEnd()) {
        if (TokenAt(i).GetKind() == LU_DECL_OP_CLOSE_BRACE) {
            m_depth -= 1;
            m_currentStruct = nullptr;
            i += 1;
            m_dataTypes.push_back(std::move(structure));
            return;
        }
        std::unique_ptr<Variable> member;
        if (ResolveType(TokenAt(i)))
            member = ReadVariable(i);
        if (member) {
            member->m_structType = structure.get();
            structure->m_members.push_back(std::move(member));
        } else {
            i += 1;
        }
    }
    // The end of the text came first: the structure is discarded.
    m_currentStruct = nullptr;
    m_depth = 0;
    i += 1;
}

template <class I> ILuUtilDeclParser::IDataType *Parser<I>::GetDataType(int index)
{
    return At(m_dataTypes, index);
}

template <class I> const ILuUtilDeclParser::IDataType *Parser<I>::GetDataType(int index) const
{
    // The const overloads share the code of the others. Casting const away is harmless because the
    // lookups change nothing in the parser.
    return const_cast<Parser *>(this)->GetDataType(index);
}

template <class I> ILuUtilDeclParser::IDataType *Parser<I>::FindDataType(const LuWChar *name)
{
    return FindIn(m_dataTypes, name);
}

template <class I>
const ILuUtilDeclParser::IDataType *Parser<I>::FindDataType(const LuWChar *name) const
{
    return const_cast<Parser *>(this)->FindDataType(name);
}

// Searches from the inside out: the locals of the function around the position, then its
// parameters, then the globals. A local thus hides a global of the same name, and outside a
// function body only the globals are searched.
template <class I>
ILuUtilDeclParser::IVariable *Parser<I>::FindVariable(int position, const LuWChar *name)
{
    if (Function *function = static_cast<Function *>(FindFunctionAt(position))) {
        if (Variable *local = FindIn(function->m_locals, name))
            return local;
        if (Variable *parameter = FindIn(function->m_parameters, name))
            return parameter;
    }
    return FindIn(m_globals, name);
}

template <class I>
const ILuUtilDeclParser::IVariable *Parser<I>::FindVariable(int position, const LuWChar *name) const
{
    return const_cast<Parser *>(this)->FindVariable(position, name);
}

template <class I> ILuUtilDeclParser::IFunction *Parser<I>::GetFunction(int index)
{
    return At(m_functions, index);
}

template <class I> const ILuUtilDeclParser::IFunction *Parser<I>::GetFunction(int index) const
{
    return const_cast<Parser *>(this)->GetFunction(index);
}

template <class I> ILuUtilDeclParser::IFunction *Parser<I>::FindFunction(const LuWChar *name)
{
    return FindIn(m_functions, name);
}

template <class I>
const ILuUtilDeclParser::IFunction *Parser<I>::FindFunction(const LuWChar *name) const
{
    return const_cast<Parser *>(this)->FindFunction(name);
}

// Both ends are excluded: a function from 10 to 50 covers 11 to 49. One whose closing brace was
// not reached has equal ends and matches no position.
template <class I> ILuUtilDeclParser::IFunction *Parser<I>::FindFunctionAt(int position)
{
    for (const auto &function : m_functions)
        if (function->m_start < position && position < function->m_end)
            return function.get();
    return nullptr;
}

template <class I> const ILuUtilDeclParser::IFunction *Parser<I>::FindFunctionAt(int position) const
{
    return const_cast<Parser *>(this)->FindFunctionAt(position);
}

template <class I> ILuUtilDeclParser::IToken *Parser<I>::GetToken(int index)
{
    return index >= 0 && index < GetTokenCount() ? m_tokens[static_cast<size_t>(index)].get()
                                                 : nullptr;
}

template <class I> const ILuUtilDeclParser::IToken *Parser<I>::GetToken(int index) const
{
    return const_cast<Parser *>(this)->GetToken(index);
}

template <class I> void Parser<I>::Dump()
{
    // One log call per line, without a set-up of its own: the lines carry whatever prefix and
    // flags the caller's last LuSetupErrorLog chose.
    LuErrorLogExact(u"\nStruct(s) : \n");
    for (const auto &type : m_dataTypes) {
        if (type->GetId() != m_vocabulary.structKind)
            continue;
        // The cast holds because the ids of built-in types run from typeFirst to typeLast, which
        // leaves out structKind, so an entry with that id is a StructType.
        const StructType &structure = static_cast<const StructType &>(*type);
        LuErrorLogExact(u"   struct %s\n", structure.m_name.GetBuffer());
        for (size_t m = 0; m < structure.m_members.size(); ++m) {
            const Variable &member = *structure.m_members[m];
            LuErrorLogExact(u"      member %d : %s %s\n", static_cast<int>(m),
                            TypeName(member.m_type), member.m_name.GetBuffer());
        }
        LuErrorLogExact(u"\n");
    }
    LuErrorLogExact(u"\nVariable(s) : \n");
    for (const auto &global : m_globals)
        LuErrorLogExact(u"   %s %s \n", TypeName(global->m_type), global->m_name.GetBuffer());
    LuErrorLogExact(u"\nFunction(s) : \n");
    for (const auto &function : m_functions) {
        LuErrorLogExact(u"   %s \n", function->m_name.GetBuffer());
        LuErrorLogExact(u"      Return Type : %s \n", TypeName(function->m_returnType));
        for (size_t p = 0; p < function->m_parameters.size(); ++p) {
            const Variable &parameter = *function->m_parameters[p];
            LuErrorLogExact(u"      Param %d : %s %s\n", static_cast<int>(p),
                            TypeName(parameter.m_type), parameter.m_name.GetBuffer());
        }
        for (size_t l = 0; l < function->m_locals.size(); ++l) {
            const Variable &local = *function->m_locals[l];
            LuErrorLogExact(u"      Local Var %d : %s %s\n", static_cast<int>(l),
                            TypeName(local.m_type), local.m_name.GetBuffer());
        }
        LuErrorLogExact(u"\n");
    }
}

// ---- lexer reports ----

template <class I> void Parser<I>::OnKeyword(const LuWChar *, int id, int position, int, int)
{
    // The id becomes the kind of the token and the word is not kept. Built-in types and struct
    // come in this way too, since they are registered as keywords.
    AddToken(id, position);
}

template <class I> void Parser<I>::OnOperator(const LuWChar *, int id, int position, int, int)
{
    AddToken(id, position);
}

template <class I> void Parser<I>::OnIdentifier(const LuWChar *word, int position, int, int)
{
    AddToken(kIdentifierKind, position).m_text = word;
}

template <class I> void Parser<I>::OnString(const LuWChar *text, int position, int, int)
{
    AddToken(kStringKind, position).m_text = text;
}

template <class I> void Parser<I>::OnInteger(int value, int position, int, int)
{
    Token &token = AddToken(kIntegerKind, position);
    token.m_integer = value;
    // Filling both fields lets a caller read an integer token as a float without asking for its
    // kind.
    token.m_double = value;
}

template <class I> void Parser<I>::OnFloat(double value, int position, int, int)
{
    Token &token = AddToken(kFloatKind, position);
    token.m_double = value;
    // Converting a double outside the range of int is undefined, so the value is clamped first:
    // 3e9 gives 2147483647, while 2.7 is cut to 2.
    token.m_integer = static_cast<int>(value >= 2147483647.0    ? 2147483647.0
                                       : value <= -2147483648.0 ? -2147483648.0
                                                                : value);
}

// The template bodies are visible only in this file, so each language needs its instantiation
// here, matched by an extern line in the header.
template class Parser<ILuUtilHLSLParser>;
template class Parser<ILuUtilGLSLParser>;

} // namespace LuUtilDeclParser

// ---- factories ----

ILuUtilHLSLParser *ILuUtilHLSLParser::CreateHLSLParser()
{
    ILuUtilLexer *lexer = ILuUtilLexer::CreateLexer();
    if (!lexer)
        return nullptr;
    ILuUtilHLSLParser *parser =
        new (std::nothrow) LuUtilHLSLParser::Parser(LuUtilHLSLVocabulary(), lexer);
    // When the allocation fails no constructor has run, so nobody has taken over the lexer and it
    // must be released here.
    if (!parser)
        ILuUtilLexer::DestroyLexer(lexer);
    return parser;
}

void ILuUtilHLSLParser::DestroyHLSLParser(ILuUtilHLSLParser *&parser)
{
    // The cast reaches the concrete class, whose destructor also releases the lexer. A null
    // pointer stays null through the cast and deleting it does nothing, so a second call with the
    // same variable is harmless.
    delete dynamic_cast<LuUtilHLSLParser::Parser *>(parser);
    parser = nullptr;
}

ILuUtilGLSLParser *ILuUtilGLSLParser::CreateGLSLParser()
{
    ILuUtilLexer *lexer = ILuUtilLexer::CreateLexer();
    if (!lexer)
        return nullptr;
    ILuUtilGLSLParser *parser =
        new (std::nothrow) LuUtilGLSLParser::Parser(LuUtilGLSLVocabulary(), lexer);
    if (!parser)
        ILuUtilLexer::DestroyLexer(lexer);
    return parser;
}

void ILuUtilGLSLParser::DestroyGLSLParser(ILuUtilGLSLParser *&parser)
{
    delete dynamic_cast<LuUtilGLSLParser::Parser *>(parser);
    parser = nullptr;
}
