// Implementation of the HLSL and GLSL declaration parsers (internal to the utility library):
// one design over two vocabularies. The result classes are shared; the parser is a template
// over the language's interface so that each language has its own parser class.
#pragma once

#include "ILuUtilGLSLParser.h"
#include "ILuUtilHLSLParser.h"
#include "ILuUtilLexer.h"
#include "LuUtilDeclVocabulary.h"

#include <memory>
#include <string>
#include <vector>

namespace LuUtilDeclParser {

typedef LuString<LuWChar> Name;

// Variable points to its owner, while both owner classes hold lists of variables, so one side has
// to be declared by name first.
class Function;
class StructType;

// One class serves for all tokens. The kind alone tells what a token is, and the IsXxx methods
// compare it with number ranges: fixed ones for operators and literals, ones from the vocabulary
// for keywords and types.
class Token final : public ILuUtilDeclParser::IToken
{
public:
    // The vocabulary is kept by address and must outlive the token. The text and the numbers are
    // not passed in; the parser's callbacks set them afterwards.
    Token(const LuUtilDeclVocabulary &vocabulary, int kind, int position, int index)
        : m_vocabulary(&vocabulary)
        , m_kind(kind)
        , m_position(position)
        , m_index(index)
    {}

    int GetKind() const override { return m_kind; }
    const Name &GetText() const override { return m_text; }
    int GetIntegerValue() const override { return m_integer; }
    double GetFloatValue() const override { return m_double; }
    int GetPosition() const override { return m_position; }
    int GetIndex() const override { return m_index; }
    bool IsOperator() const override
    {
        return m_kind >= LU_DECL_OP_FIRST && m_kind <= LU_DECL_OP_LAST;
    }
    // The struct token lies between the two vocabulary ranges and belongs to neither. In HLSL
    // keywords are 35 to 43, struct is 44 and types start at 45, so both this and IsDataType
    // return false for it.
    bool IsKeyword() const override
    {
        return m_kind >= m_vocabulary->keywordFirst && m_kind <= m_vocabulary->keywordLast;
    }
    bool IsIdentifier() const override { return m_kind == 3; }
    bool IsString() const override { return m_kind == 4; }
    bool IsEnd() const override { return m_kind == 0; }
    bool IsNumber() const override { return m_kind == 1 || m_kind == 2; }
    bool IsInteger() const override { return m_kind == 1; }
    bool IsFloat() const override { return m_kind == 2; }
    // Covers the built-in types only. The name of a structure is an identifier token, and
    // Parser::ResolveType is what recognises it as a type.
    bool IsDataType() const override
    {
        return m_kind >= m_vocabulary->typeFirst && m_kind <= m_vocabulary->typeLast;
    }

    // Set for identifiers and strings. Keywords and operators are known by their kind and leave it
    // untouched.
    Name m_text;
    int m_integer = 0;
    double m_double = 0.0;

private:
    const LuUtilDeclVocabulary *m_vocabulary;
    int m_kind;
    int m_position;
    // The token's own place in the parser's list, so that GetToken(GetIndex()) gives the same
    // token.
    int m_index;
};

// A built-in type of the language, with its id from the vocabulary. Structures have a class of
// their own, and the parser keeps both kinds in one list through IDataType.
class DataType : public ILuUtilDeclParser::IDataType
{
public:
    DataType(const LuWChar *name, int id)
        : m_name(name)
        , m_id(id)
    {}
    const Name &GetName() const override { return m_name; }
    int GetId() const override { return m_id; }

private:
    Name m_name;
    int m_id;
};

// Used for globals, locals, parameters and structure members alike. The owner pointers tell them
// apart: m_function is set for locals and parameters, m_structType for members, and globals have
// neither.
class Variable final : public ILuUtilDeclParser::IVariable
{
public:
    Variable(ILuUtilDeclParser::IDataType *type, const Name &name, int position)
        : m_type(type)
        , m_name(name)
        , m_position(position)
    {}

    int GetPosition() const override { return m_position; }
    ILuUtilDeclParser::IDataType *GetDataType() const override { return m_type; }
    const Name &GetName() const override { return m_name; }
    ILuUtilDeclParser::IFunction *GetFunction() override;
    const ILuUtilDeclParser::IFunction *GetFunction() const override;
    ILuUtilDeclParser::IStructType *GetStructType() override;
    const ILuUtilDeclParser::IStructType *GetStructType() const override;
    const Name &GetSemantic() const override { return m_semantic; }

    // Not owned: it points into the parser's list of types and is valid only as long as that list.
    ILuUtilDeclParser::IDataType *m_type;
    Name m_name;
    int m_position;
    // The name after the colon, such as POSITION in float4 p : POSITION; left untouched when there
    // is none.
    Name m_semantic;
    // The owner pointers are plain pointers because the owner holds this variable in its own list,
    // and owning back would form a cycle.
    Function *m_function = nullptr;
    StructType *m_structType = nullptr;
};

// Holding pointers keeps each variable at a fixed address when the vector grows, which the
// pointers handed to callers depend on.
typedef std::vector<std::unique_ptr<Variable>> VariableList;

// The first entry of a list (variables, types, functions) with the name, or null; index access
// with a range check.
template <class T> T *FindIn(const std::vector<std::unique_ptr<T>> &list, const LuWChar *name)
{
    if (!name)
        return nullptr;
    // The search runs in order of declaration, so of two entries with one name the later can be
    // reached only by index.
    for (const auto &entry : list)
        if (entry->GetName() == name)
            return entry.get();
    return nullptr;
}

template <class T> T *At(const std::vector<std::unique_ptr<T>> &list, int index)
{
    // The index is tested while still signed; cast first, -1 would turn into a huge size_t.
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<size_t>(index)].get()
               : nullptr;
}

// Built by Parser::ReadStructure, which adds the members one by one and hands the finished object
// to the list of types. It owns its members.
class StructType final : public ILuUtilDeclParser::IStructType
{
public:
    StructType(const Name &name, int id, int position)
        : m_name(name)
        , m_id(id)
        , m_position(position)
    {}

    const Name &GetName() const override { return m_name; }
    // The same for all structures of a language, namely the vocabulary's structKind, so it says
    // that a type is a structure but not which one.
    int GetId() const override { return m_id; }
    int GetMemberCount() const override { return static_cast<int>(m_members.size()); }
    ILuUtilDeclParser::IVariable *GetMember(int index) override { return At(m_members, index); }
    const ILuUtilDeclParser::IVariable *GetMember(int index) const override
    {
        return At(m_members, index);
    }
    ILuUtilDeclParser::IVariable *FindMember(const LuWChar *name) override
    {
        return FindIn(m_members, name);
    }
    const ILuUtilDeclParser::IVariable *FindMember(const LuWChar *name) const override
    {
        return FindIn(m_members, name);
    }
    int GetPosition() const override { return m_position; }

    Name m_name;
    int m_id;
    int m_position;
    VariableList m_members;
};

// Built in two stages: ReadFunctionHeader supplies the name, return type, parameters and semantic,
// then Step adds the locals and the end while it walks the body. The return type is not owned, the
// parameters and locals are.
class Function final : public ILuUtilDeclParser::IFunction
{
public:
    // Start and end both begin at the position of the return type. This empty range keeps
    // FindFunctionAt from matching until Step has met the closing brace and set m_end.
    Function(const Name &name, ILuUtilDeclParser::IDataType *returnType, int position)
        : m_name(name)
        , m_returnType(returnType)
        , m_start(position)
        , m_end(position)
    {}

    int GetStartPosition() const override { return m_start; }
    int GetEndPosition() const override { return m_end; }
    const Name &GetName() const override { return m_name; }
    ILuUtilDeclParser::IDataType *GetReturnType() const override { return m_returnType; }
    const Name &GetSemantic() const override { return m_semantic; }
    int GetParameterCount() const override { return static_cast<int>(m_parameters.size()); }
    ILuUtilDeclParser::IVariable *GetParameter(int index) override
    {
        return At(m_parameters, index);
    }
    const ILuUtilDeclParser::IVariable *GetParameter(int index) const override
    {
        return At(m_parameters, index);
    }
    ILuUtilDeclParser::IVariable *FindParameter(const LuWChar *name) override
    {
        return FindIn(m_parameters, name);
    }
    const ILuUtilDeclParser::IVariable *FindParameter(const LuWChar *name) const override
    {
        return FindIn(m_parameters, name);
    }
    int GetLocalVariableCount() const override { return static_cast<int>(m_locals.size()); }
    ILuUtilDeclParser::IVariable *GetLocalVariable(int index) override
    {
        return At(m_locals, index);
    }
    const ILuUtilDeclParser::IVariable *GetLocalVariable(int index) const override
    {
        return At(m_locals, index);
    }
    ILuUtilDeclParser::IVariable *FindLocalVariable(const LuWChar *name) override
    {
        return FindIn(m_locals, name);
    }
    const ILuUtilDeclParser::IVariable *FindLocalVariable(const LuWChar *name) const override
    {
        return FindIn(m_locals, name);
    }

    Name m_name;
    ILuUtilDeclParser::IDataType *m_returnType;
    Name m_semantic;
    VariableList m_parameters;
    VariableList m_locals;
    int m_start;
    int m_end;
};

// The parser of one language: I is ILuUtilHLSLParser or ILuUtilGLSLParser.
template <class I> class Parser final : public I, public ILuUtilLexerCallback
{
public:
    // Names are not looked up in a base class that depends on I, so without these typedefs the
    // declarations below would need the full qualification.
    typedef ILuUtilDeclParser::IDataType IDataType;
    typedef ILuUtilDeclParser::IVariable IVariable;
    typedef ILuUtilDeclParser::IFunction IFunction;
    typedef ILuUtilDeclParser::IToken IToken;

    // Takes ownership of the lexer and gives it the vocabulary.
    Parser(const LuUtilDeclVocabulary &vocabulary, ILuUtilLexer *lexer);
    ~Parser() override;

    int Parse(const LuWChar *text) override;
    // Zero before the first Parse. After it the built-in types come first, 84 in HLSL and 16 in
    // GLSL, so the first structure has the index 84 or 16.
    int GetDataTypeCount() const override { return static_cast<int>(m_dataTypes.size()); }
    IDataType *GetDataType(int index) override;
    const IDataType *GetDataType(int index) const override;
    IDataType *FindDataType(const LuWChar *name) override;
    const IDataType *FindDataType(const LuWChar *name) const override;
    int GetVariableCount() const override { return static_cast<int>(m_globals.size()); }
    IVariable *GetVariable(int index) override { return At(m_globals, index); }
    const IVariable *GetVariable(int index) const override { return At(m_globals, index); }
    // The position selects the function whose names are visible; the variable itself may be
    // declared after that position and is still found.
    IVariable *FindVariable(int position, const LuWChar *name) override;
    const IVariable *FindVariable(int position, const LuWChar *name) const override;
    IVariable *FindGlobalVariable(const LuWChar *name) override { return FindIn(m_globals, name); }
    const IVariable *FindGlobalVariable(const LuWChar *name) const override
    {
        return FindIn(m_globals, name);
    }
    int GetFunctionCount() const override { return static_cast<int>(m_functions.size()); }
    IFunction *GetFunction(int index) override;
    const IFunction *GetFunction(int index) const override;
    IFunction *FindFunction(const LuWChar *name) override;
    const IFunction *FindFunction(const LuWChar *name) const override;
    IFunction *FindFunctionAt(int position) override;
    const IFunction *FindFunctionAt(int position) const override;
    void Dump() override;
    // After a Parse this is at least 1, because even an empty text gets the end marker.
    int GetTokenCount() const override { return static_cast<int>(m_tokens.size()); }
    IToken *GetToken(int index) override;
    const IToken *GetToken(int index) const override;

    // The lexer calls these while Parse runs it. Each appends one token, so the order of the calls
    // is the order of the list; line and column are not stored.
    void OnKeyword(const LuWChar *word, int id, int position, int line, int column) override;
    void OnOperator(const LuWChar *text, int id, int position, int line, int column) override;
    void OnIdentifier(const LuWChar *word, int position, int line, int column) override;
    void OnString(const LuWChar *text, int position, int line, int column) override;
    void OnInteger(int value, int position, int line, int column) override;
    void OnFloat(double value, int position, int line, int column) override;

private:
    // The lexer is held by a plain pointer and destroyed with the parser, so a copy would destroy
    // it a second time.
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    void Clear();
    Token &AddToken(int kind, int position);
    // Token j, or the end marker for any index past it.
    const Token &TokenAt(int j) const;
    IDataType *ResolveType(const Token &token) const;
    // Step and the three readers share one convention: i comes in on the first token to look at
    // and goes out on the first one not used, whether or not something was read.
    void Step(int &i);
    std::unique_ptr<Variable> ReadVariable(int &i);
    void ReadFunctionHeader(int &i);
    void ReadStructure(int &i);

    // A reference, not a copy, so the vocabulary has to outlive the parser. The ones the factories
    // pass are static objects.
    const LuUtilDeclVocabulary &m_vocabulary;
    ILuUtilLexer *m_lexer;
    // The order carries meaning: entry n is the built-in type with the id typeFirst + n, and
    // structures follow. Inserting elsewhere than at the end breaks ResolveType.
    std::vector<std::unique_ptr<IDataType>> m_dataTypes;
    VariableList m_globals;
    std::vector<std::unique_ptr<Function>> m_functions;
    std::vector<std::unique_ptr<Token>> m_tokens;
    // Set from the end of a header to the brace that closes the body. While it is set, variables
    // go to that function's locals, otherwise to m_globals.
    Function *m_currentFunction = nullptr;
    StructType *m_currentStruct = nullptr;
    // The number of braces open at the current token; a return to 0 is what ends the current
    // function.
    int m_depth = 0;
};

} // namespace LuUtilDeclParser

namespace LuUtilHLSLParser {
// These names let the factories write the same code for each language and differ only in the
// namespace.
typedef LuUtilDeclParser::Parser<ILuUtilHLSLParser> Parser;
typedef LuUtilDeclParser::Token Token;
typedef LuUtilDeclParser::DataType DataType;
typedef LuUtilDeclParser::StructType StructType;
typedef LuUtilDeclParser::Variable Variable;
typedef LuUtilDeclParser::Function Function;
} // namespace LuUtilHLSLParser

namespace LuUtilGLSLParser {
typedef LuUtilDeclParser::Parser<ILuUtilGLSLParser> Parser;
typedef LuUtilDeclParser::Token Token;
typedef LuUtilDeclParser::DataType DataType;
typedef LuUtilDeclParser::StructType StructType;
typedef LuUtilDeclParser::Variable Variable;
typedef LuUtilDeclParser::Function Function;
} // namespace LuUtilGLSLParser

// Keeps files that include this header from instantiating the parser themselves; they link to the
// instantiations in the source file, where the method bodies are.
extern template class LuUtilDeclParser::Parser<ILuUtilHLSLParser>;
extern template class LuUtilDeclParser::Parser<ILuUtilGLSLParser>;
