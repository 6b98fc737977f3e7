// Implementation of the callback lexer (internal to the utility library).
#pragma once

#include "ILuUtilLexer.h"

#include <string>
#include <vector>

namespace LuUtilLexer {

typedef std::u16string Text;

// Candidate buffers hold at most this many characters; longer words, numbers and strings are
// consumed whole but reported cut to this length.
const int kMaxCandidate = 1023;
// Comment delimiters are matched on the current character plus at most this look-ahead.
const int kMaxCommentLookAhead = 255;

// The lexer's copy of the text with the read position, line and column.
class ParsingData
{
public:
    virtual ~ParsingData() = default;

    void Reset(const LuWChar *text);
    const Text &GetText() const { return m_text; }
    int GetPosition() const { return m_position; }
    int GetLength() const { return m_length; }
    int GetLine() const { return m_line; }
    int GetColumn() const { return m_column; }
    bool IsEnd() const { return m_position >= m_length; }

    // Consumes one character: a line feed starts a new line, anything else advances the column.
    LuWChar Consume();
    // The character `offset` places after the read position (0 past the end).
    LuWChar Peek(int offset = 0) const;

private:
    Text m_text;
    int m_position = 0;
    int m_length = 0;
    int m_line = 0;
    int m_column = 0;
};

class Keyword
{
public:
    Keyword(const LuWChar *word, int id, bool caseSensitive);
    virtual ~Keyword() = default;
    Text word;
    int id;
    bool caseSensitive;
};

class Operator
{
public:
    Operator(const LuWChar *text, int id);
    virtual ~Operator() = default;
    Text text;
    int id;
};

class CommentStyle
{
public:
    CommentStyle(const LuWChar *start, const LuWChar *end);
    virtual ~CommentStyle() = default;
    Text start;
    Text end;
    bool lineComment;
};

// 256 buckets by the low 8 bits of the first character, lower-cased for A to Z only.
class KeywordMap
{
public:
    KeywordMap() = default;
    virtual ~KeywordMap();
    void Add(Keyword *keyword);
    const Keyword *Find(const Text &word) const;
    void Clear();

private:
    KeywordMap(const KeywordMap &) = delete;
    KeywordMap &operator=(const KeywordMap &) = delete;
    std::vector<Keyword *> m_buckets[256];
};

// 256 buckets by the low 8 bits of the first character, each ordered longest first.
class OperatorMap
{
public:
    OperatorMap() = default;
    virtual ~OperatorMap();
    void Add(Operator *op);
    // The longest registered operator that begins the candidate, or null.
    const Operator *Find(const LuWChar *candidate, int length) const;
    int GetLongest() const { return m_longest; }
    void Clear();

private:
    OperatorMap(const OperatorMap &) = delete;
    OperatorMap &operator=(const OperatorMap &) = delete;
    std::vector<Operator *> m_buckets[256];
    int m_longest = 0;
};

class Lexer : public ILuUtilLexer
{
public:
    Lexer();
    virtual ~Lexer();

    void SetCallback(ILuUtilLexerCallback *callback) override { m_callback = callback; }
    ILuUtilLexerCallback *GetCallback() override { return m_callback; }
    const ILuUtilLexerCallback *GetCallback() const override { return m_callback; }
    void RemoveAll() override;
    void UpdateLookAhead() override;
    void AddKeyword(const LuWChar *word, int id, bool caseSensitive) override;
    void AddOperator(const LuWChar *text, int id) override;
    void AddCommentStyle(const LuWChar *start, const LuWChar *end) override;
    void SetSeparators(const LuWChar *characters) override;
    void Parse(const LuWChar *text) override;

    void SetWhitespace(const LuWChar *characters);

private:
    Lexer(const Lexer &) = delete;
    Lexer &operator=(const Lexer &) = delete;

    // Scans one token (or nothing when only white space and comments remain).
    void ScanToken();
    bool SkipComment(LuWChar c);
    void ScanNumber(LuWChar c);
    void ScanString();
    void ScanWord(LuWChar c);
    void ScanOperator(LuWChar c);
    // c followed by up to `lookAhead` characters of the text, without consuming them.
    Text Candidate(LuWChar c, int lookAhead) const;
    bool IsSeparator(LuWChar c) const { return m_separators.find(c) != Text::npos; }
    bool IsWhitespace(LuWChar c) const { return m_whitespace.find(c) != Text::npos; }

    KeywordMap m_keywords;
    OperatorMap m_operators;
    std::vector<CommentStyle *> m_commentStyles;
    int m_commentLookAhead = 0;
    Text m_separators;
    Text m_whitespace;
    ILuUtilLexerCallback *m_callback = nullptr;
    ParsingData m_data;
};

} // namespace LuUtilLexer
