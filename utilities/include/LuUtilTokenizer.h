// Pull tokenizer: the caller registers keywords, operators and comment delimiters, hands it a
// UTF-16 text and asks for one token at a time. Every character is classified by a table of
// 65,536 entries, one per UTF-16 code unit, which a subclass may replace by overriding
// SetDefaultCharTypes. The text is not copied: it must stay valid and unchanged from
// BeginParsing until the caller stops asking for tokens.
#pragma once

#include "LuString.h"
#include "LuUtilAPI.h"

#include <vector>

class LU_UTIL_API LuUtilTokenizer
{
public:
    enum CharType : unsigned char {
        LU_CHAR_NUMBER = 0,
        LU_CHAR_TEXT = 1,
        LU_CHAR_OPERATOR = 2,
        LU_CHAR_WHITESPACE = 3,
    };

    enum TokenType {
        LU_TOKEN_UNKNOWN_OPERATOR = 0, // a run of operator characters with no registered operator
        LU_TOKEN_KEYWORD = 1,
        LU_TOKEN_OPERATOR = 2,
        LU_TOKEN_TEXT = 3,
        LU_TOKEN_NUMBER = 5,
        LU_TOKEN_END = 7,
    };

    // Words and operator runs are reported with at most this many characters (longer runs are
    // consumed whole and cut); numbers are read from at most kMaxNumber characters.
    static const int kMaxWord = 255;
    static const int kMaxNumber = 256;

    class LU_UTIL_API Token
    {
    public:
        Token();
        Token(const Token &other);
        Token &operator=(const Token &other);
        ~Token();

        TokenType GetTokenType() const { return m_type; }
        const LuString<LuWChar> &GetText() const { return m_text; }
        // The registered id of a keyword or operator; -1 for every other token.
        int GetID() const { return m_id; }
        int GetIntegerNumber() const { return m_integer; }
        double GetFloatNumber() const { return m_double; }

    private:
        friend class LuUtilTokenizer;
        TokenType m_type;
        LuString<LuWChar> m_text;
        int m_id;
        double m_double;
        int m_integer;
    };

    // A registered keyword or operator.
    class LU_UTIL_API Keyword
    {
    public:
        Keyword(const LuWChar *word, int id);
        Keyword(const Keyword &other);
        Keyword &operator=(const Keyword &other);
        ~Keyword();
        const LuString<LuWChar> &GetWord() const { return m_word; }
        int GetID() const { return m_id; }

    private:
        LuString<LuWChar> m_word;
        int m_id;
    };

    class LU_UTIL_API CommentBlock
    {
    public:
        CommentBlock(const LuWChar *start, const LuWChar *end);
        CommentBlock(const CommentBlock &other);
        CommentBlock &operator=(const CommentBlock &other);
        ~CommentBlock();
        const LuString<LuWChar> &GetStartOfComment() const { return m_start; }
        const LuString<LuWChar> &GetEndOfComment() const { return m_end; }

    private:
        LuString<LuWChar> m_start;
        LuString<LuWChar> m_end;
    };

    // The caller's text (not owned), its length and the index of the next character to read.
    class LU_UTIL_API ParseParam
    {
    public:
        ParseParam() = default;
        ParseParam(const LuWChar *text, int length)
            : m_text(text)
            , m_length(length)
        {}
        ParseParam(const ParseParam &other) = default;
        ParseParam &operator=(const ParseParam &other) = default;
        // The character at the position (0 at the end), moving past it when asked.
        LuWChar GetChar(bool advance);
        bool IsEndReached() const { return m_position >= m_length; }
        LuWChar At(int index) const { return index < m_length ? m_text[index] : 0; }
        int GetPosition() const { return m_position; }
        int GetLength() const { return m_length; }
        void SetPosition(int position) { m_position = position; }

    private:
        const LuWChar *m_text = nullptr;
        int m_length = 0;
        int m_position = 0;
    };

    LuUtilTokenizer();
    LuUtilTokenizer(const LuUtilTokenizer &other);
    // Copies the table, token and cursor, and adds the other's entries after this one's.
    LuUtilTokenizer &operator=(const LuUtilTokenizer &other);
    virtual ~LuUtilTokenizer();

    // Fills the character table; registered entries stay.
    virtual void Initialize();
    // Deletes every keyword, operator and comment block.
    virtual void Uninitialize();

    void AddKeyword(const LuWChar *word, int id);
    void AddOperator(const LuWChar *text, int id);
    void AddComment(const LuWChar *start, const LuWChar *end);

    void BeginParsing(const LuWChar *text, int length);
    void ParseNext();
    bool IsEndReached() const { return m_cursor.IsEndReached(); }
    const Token *GetCurrentToken() const { return &m_token; }
    void EndParsing() {}

protected:
    // Default table: everything text; 0, space, tab, line feed, carriage return and 7 white
    // space; the 30 punctuation characters operators. No character is a number character.
    virtual void SetDefaultCharTypes();
    // Entry of the character table, for tables installed by subclasses.
    void SetCharType(LuWChar c, CharType type) { m_charTypes[c] = type; }

private:
    typedef std::vector<Keyword *> Bucket;

    static int GetHashKey(const LuWChar *text) { return text && text[0] ? text[0] & 0xFF : 0; }
    CharType GetCharType(LuWChar c) const { return static_cast<CharType>(m_charTypes[c]); }
    const Keyword *FindKeyword(const LuWChar *word, int length) const;
    // The longest registered operator that begins the run; its length goes to *matched.
    const Keyword *FindOperator(const LuWChar *run, int length, int *matched) const;
    const CommentBlock *GetCommentBlock() const;
    bool ProcessComment();
    void ProcessToEndOfComment(const CommentBlock &block);
    void SkipWhitespace();
    void ProcessNumber();
    void ProcessText();
    void ProcessOperator();
    void RemoveAllKeywords();
    void RemoveAllOperators();
    void RemoveAllCommentBlocks();
    void AddEntriesOf(const LuUtilTokenizer &other);
    void SetToken(TokenType type, const LuWChar *text, int length, int id);

    unsigned char m_charTypes[65536];
    Bucket m_keywords[256];
    Bucket m_operators[256];
    std::vector<CommentBlock *> m_commentBlocks;
    Token m_token;
    ParseParam m_cursor;
};
