// LuString<T>: the system's only string type, for UTF-16 text (T = char16_t) and for 8-bit text
// handed to 8-bit interfaces (T = char).
//
// Every library compiles its own copy of this template and strings cross library boundaries
// freely, so the memory layout is fixed: the object holds one pointer, to the first character,
// and the characters live in one block from LuAllocateBuffer that starts with a header
// {int32 capacity, int32 length} directly before them. Capacity counts the terminator's slot.
// The capacity a caller sees follows the exact-fit rule: a string that grows because it needs
// room for L characters reports capacity L + 1. The block behind it may be larger: growth
// resizes the block geometrically (LuReallocateBuffer), and later growth that fits the block
// (LuGetBufferSize) only raises the capacity in its header, so building a text by appends takes
// linear time.
//
// Ranges are (start, count) with count 0 meaning "to the end of the source"; indices, starts
// and counts are in characters and are not checked against the source. Case-insensitive
// comparisons fold only the ASCII letters. A character is one code unit (no surrogate handling).
#pragma once

#include "LuAllocator.h"
#include "LuCoreAPI.h"
#include "LuFormat.h"

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

template <typename T> class LuLinkedList;

// The two integers in front of a string's characters.
struct LuStringHeader
{
    int32_t capacity; // T slots after the header, the terminator's included
    int32_t length;   // characters before the terminating zero
};
static_assert(sizeof(LuStringHeader) == 8, "the string header is two 32-bit integers");

template <typename T> class LuString
{
public:
    LuString()
        : m_pBuffer(AllocateBlock(1))
    {}

    LuString(const T *text)
        : m_pBuffer(nullptr)
    {
        int n = StrLen(text);
        m_pBuffer = AllocateBlock(n + 1);
        SetContent(m_pBuffer, text, n);
    }

    LuString(const LuString &other)
        : m_pBuffer(AllocateBlock(other.GetLength() + 1))
    {
        SetContent(m_pBuffer, other.m_pBuffer, other.GetLength());
    }

    // An empty string with room for capacity - 1 characters (capacity <= 0: capacity 1).
    explicit LuString(int capacity)
        : m_pBuffer(AllocateBlock(capacity > 0 ? capacity : 1))
    {}

    ~LuString() { ReleaseBlock(m_pBuffer); }

    // --- access and capacity ---------------------------------------------------------------

    int GetLength() const { return HeaderOf(m_pBuffer)->length; }
    int GetCapacity() const { return HeaderOf(m_pBuffer)->capacity; }
    T *GetBuffer() { return m_pBuffer; }
    const T *GetBuffer() const { return m_pBuffer; }
    // No bounds check: 0 <= index <= length.
    T &operator[](int index) { return m_pBuffer[index]; }
    const T &operator[](int index) const { return m_pBuffer[index]; }

    // Reallocates to capacity n. n <= 0 gives a fresh empty string of capacity 1. keep = true
    // keeps as much of the text as fits before a terminator (the length is cut to n - 1 when
    // it would not fit); keep = false leaves an empty string of capacity n.
    void SetCapacity(int n, bool keep)
    {
        if (n <= 0) {
            T *fresh = AllocateBlock(1);
            ReleaseBlock(m_pBuffer);
            m_pBuffer = fresh;
            return;
        }
        T *fresh = AllocateBlock(n);
        if (keep) {
            int kept = GetLength() < n - 1 ? GetLength() : n - 1;
            SetContent(fresh, m_pBuffer, kept);
        }
        ReleaseBlock(m_pBuffer);
        m_pBuffer = fresh;
    }

    void Reserve(int n) { SetCapacity(n, true); }

    void Empty() { SetCapacity(0, false); }

    // True for the zero character and every code below '_' (95) that is not an ASCII letter.
    // 8-bit characters count as signed, so bytes 128 to 255 are delimiters in 8-bit strings.
    static bool IsWordDelimiter(T c)
    {
        int code = SignedCode(c);
        return code < 95 && !(code >= 'A' && code <= 'Z');
    }

    static int StrLen(const T *text)
    {
        if (!text)
            return 0;
        int n = 0;
        while (text[n])
            ++n;
        return n;
    }

    // --- assignment ------------------------------------------------------------------------

    // A null or empty text empties the string and keeps its capacity.
    LuString &operator=(const T *text)
    {
        AssignRange(text, StrLen(text));
        return *this;
    }

    LuString &operator=(const LuString &other)
    {
        if (this != &other)
            AssignRange(other.m_pBuffer, other.GetLength());
        return *this;
    }

    void Assign(const T *text, int start = 0, int count = 0)
    {
        if (!text || !*text) {
            AssignRange(nullptr, 0);
            return;
        }
        AssignRange(text + start, count != 0 ? count : StrLen(text) - start);
    }

    void Assign(const LuString &other, int start = 0, int count = 0)
    {
        if (other.GetLength() == 0) {
            AssignRange(nullptr, 0);
            return;
        }
        AssignRange(other.m_pBuffer + start, count != 0 ? count : other.GetLength() - start);
    }

    // --- appending, prepending, inserting ------------------------------------------------

    void Append(T c) { InsertRange(GetLength(), &c, 1); }

    void Append(const T *text, int start = 0, int count = 0)
    {
        Insert(GetLength(), text, start, count);
    }

    void Append(const LuString &other, int start = 0, int count = 0)
    {
        Insert(GetLength(), other, start, count);
    }

    LuString &operator+=(T c)
    {
        Append(c);
        return *this;
    }

    LuString &operator+=(const T *text)
    {
        Append(text, 0, 0);
        return *this;
    }

    LuString &operator+=(const LuString &other)
    {
        Append(other, 0, 0);
        return *this;
    }

    void Prepend(T c) { InsertRange(0, &c, 1); }
    void Prepend(const T *text, int start = 0, int count = 0) { Insert(0, text, start, count); }
    void Prepend(const LuString &other, int start = 0, int count = 0)
    {
        Insert(0, other, start, count);
    }

    void Insert(int index, T c) { InsertRange(index, &c, 1); }

    void Insert(int index, const T *text, int start = 0, int count = 0)
    {
        if (!text || !*text)
            return;
        InsertRange(index, text + start, count != 0 ? count : StrLen(text) - start);
    }

    void Insert(int index, const LuString &other, int start = 0, int count = 0)
    {
        if (other.GetLength() == 0)
            return;
        InsertRange(index, other.m_pBuffer + start, count != 0 ? count : other.GetLength() - start);
    }

    // --- removing and changing characters ------------------------------------------------

    // Removes the first n characters; the capacity stays.
    void RemoveLeft(int n)
    {
        int length = GetLength();
        n = Clamp(n, 0, length);
        std::memmove(m_pBuffer, m_pBuffer + n, sizeof(T) * static_cast<size_t>(length - n + 1));
        HeaderOf(m_pBuffer)->length = length - n;
    }

    // Keeps the characters 0 to index inclusive.
    void TruncateAfter(int index)
    {
        int length = Clamp(index + 1, 0, GetLength());
        m_pBuffer[length] = 0;
        HeaderOf(m_pBuffer)->length = length;
    }

    void MakeUpper()
    {
        for (int i = 0; i < GetLength(); ++i)
            m_pBuffer[i] = ToUpper(m_pBuffer[i]);
    }

    void MakeLower()
    {
        for (int i = 0; i < GetLength(); ++i)
            m_pBuffer[i] = ToLower(m_pBuffer[i]);
    }

    // Replaces the content by the printf-style result (see LuFormat.h for the conventions).
    // The block is reallocated to the exact result size, so a string may shrink. Arguments may
    // point into this string's own text.
    void Format(const T *format, ...)
    {
        va_list args;
        va_start(args, format);
        FormatV(format, args, false);
        va_end(args);
    }

    // Appends the printf-style result; the capacity becomes exactly the new length + 1.
    void AppendFormat(const T *format, ...)
    {
        va_list args;
        va_start(args, format);
        FormatV(format, args, true);
        va_end(args);
    }

    // Replaces the occurrences of find that begin between start and end (end 0: the length;
    // an occurrence that begins at end counts) by with. A null with removes them.
    void Replace(const T *find, const T *with, int start = 0, int end = 0,
                 bool caseSensitive = true, bool wholeWord = false)
    {
        if (!find || !*find)
            return;
        // The texts may lie inside this string, which the rewrite moves; work on copies then.
        if (IsInside(find) || IsInside(with)) {
            LuString findCopy(find);
            LuString withCopy(with);
            Replace(findCopy.m_pBuffer, withCopy.m_pBuffer, start, end, caseSensitive, wholeWord);
            return;
        }
        int length = GetLength();
        int findLength = StrLen(find);
        int withLength = StrLen(with);
        if (end == 0)
            end = length;

        std::vector<int> hits;
        for (int from = start;;) {
            int i = wholeWord ? FindWholeWord(find, from, caseSensitive)
                              : Find(find, from, caseSensitive);
            if (i < 0 || i > end)
                break;
            hits.push_back(i);
            from = i + findLength;
        }
        if (hits.empty())
            return;

        int count = static_cast<int>(hits.size());
        long long needed = length + static_cast<long long>(withLength - findLength) *
                                        static_cast<long long>(count);
        EnsureRoom(needed, true);
        T *b = m_pBuffer;
        if (withLength <= findLength) {
            // Shrinking or equal: forwards, each following stretch moves left.
            int to = hits[0];
            for (int k = 0; k < count; ++k) {
                if (withLength > 0)
                    std::memcpy(b + to, with, sizeof(T) * static_cast<size_t>(withLength));
                to += withLength;
                int from = hits[k] + findLength;
                int next = k + 1 < count ? hits[k + 1] : length;
                std::memmove(b + to, b + from, sizeof(T) * static_cast<size_t>(next - from));
                to += next - from;
            }
        } else {
            // Growing: backwards from the end, each stretch moves right.
            int sourceEnd = length;
            int to = static_cast<int>(needed);
            for (int k = count - 1; k >= 0; --k) {
                int from = hits[k] + findLength;
                int n = sourceEnd - from;
                to -= n;
                std::memmove(b + to, b + from, sizeof(T) * static_cast<size_t>(n));
                to -= withLength;
                std::memcpy(b + to, with, sizeof(T) * static_cast<size_t>(withLength));
                sourceEnd = hits[k];
            }
        }
        b[needed] = 0;
        HeaderOf(b)->length = static_cast<int>(needed);
    }

    // --- concatenation -------------------------------------------------------------------

    LuString operator+(T c) const { return Concatenate(m_pBuffer, GetLength(), &c, 1); }

    LuString operator+(const T *text) const
    {
        return Concatenate(m_pBuffer, GetLength(), text, StrLen(text));
    }

    LuString operator+(const LuString &other) const
    {
        return Concatenate(m_pBuffer, GetLength(), other.m_pBuffer, other.GetLength());
    }

    friend LuString operator+(const T *text, const LuString &string)
    {
        return Concatenate(text, StrLen(text), string.m_pBuffer, string.GetLength());
    }

    // --- comparison ----------------------------------------------------------------------

    // -1 when this string sorts after the text, 1 when it sorts before, 0 when equal (the
    // reverse of the usual sign). Characters compare as unsigned codes. A null text compares
    // as an empty one, except that a null text against an empty string gives 1.
    int Compare(const T *text, bool caseSensitive = true) const
    {
        if (!text) {
            if (GetLength() == 0)
                return 1;
            text = EmptyText();
        }
        for (int i = 0;; ++i) {
            T t = text[i];
            T s = m_pBuffer[i];
            if (t == 0)
                return s == 0 ? 0 : -1;
            if (s == 0)
                return 1;
            unsigned tc = UnsignedCode(caseSensitive ? t : ToUpper(t));
            unsigned sc = UnsignedCode(caseSensitive ? s : ToUpper(s));
            if (tc < sc)
                return -1;
            if (tc > sc)
                return 1;
        }
    }

    int Compare(const LuString &other, bool caseSensitive = true) const
    {
        return Compare(other.m_pBuffer, caseSensitive);
    }

    bool operator==(const T *text) const { return Compare(text, true) == 0; }
    bool operator==(const LuString &other) const { return Compare(other, true) == 0; }
    bool operator!=(const T *text) const { return Compare(text, true) != 0; }
    bool operator!=(const LuString &other) const { return Compare(other, true) != 0; }

    // --- searching -----------------------------------------------------------------------

    int Find(T c, int start = 0, bool caseSensitive = true) const
    {
        T pattern[2] = {c, 0};
        return Find(pattern, start, caseSensitive);
    }

    int Find(const T *pattern, int start = 0, bool caseSensitive = true) const
    {
        int length = GetLength();
        if (length == 0 || !pattern || !*pattern)
            return -1;
        for (int i = start < 0 ? 0 : start; i < length; ++i)
            if (MatchesAt(i, pattern, caseSensitive))
                return i;
        return -1;
    }

    int Find(const LuString &pattern, int start = 0, bool caseSensitive = true) const
    {
        return Find(pattern.m_pBuffer, start, caseSensitive);
    }

    int FindOneOf(const T *set, int start = 0, bool caseSensitive = true) const
    {
        int length = GetLength();
        if (length == 0 || !set || !*set || start >= length)
            return -1;
        for (int i = start < 0 ? 0 : start; i < length; ++i)
            if (InSet(m_pBuffer[i], set, caseSensitive))
                return i;
        return -1;
    }

    int FindOneOf(const LuString &set, int start = 0, bool caseSensitive = true) const
    {
        return FindOneOf(set.m_pBuffer, start, caseSensitive);
    }

    // Last occurrence that begins at or before start (-1: the last character).
    int ReverseFind(T c, int start = -1, bool caseSensitive = true) const
    {
        T pattern[2] = {c, 0};
        return ReverseFind(pattern, start, caseSensitive);
    }

    int ReverseFind(const T *pattern, int start = -1, bool caseSensitive = true) const
    {
        int length = GetLength();
        if (length == 0 || !pattern || !*pattern)
            return -1;
        for (int i = ReverseStart(start); i >= 0; --i)
            if (MatchesAt(i, pattern, caseSensitive))
                return i;
        return -1;
    }

    int ReverseFind(const LuString &pattern, int start = -1, bool caseSensitive = true) const
    {
        return ReverseFind(pattern.m_pBuffer, start, caseSensitive);
    }

    int ReverseFindOneOf(const T *set, int start = -1, bool caseSensitive = true) const
    {
        if (GetLength() == 0 || !set || !*set)
            return -1;
        for (int i = ReverseStart(start); i >= 0; --i)
            if (InSet(m_pBuffer[i], set, caseSensitive))
                return i;
        return -1;
    }

    int ReverseFindOneOf(const LuString &set, int start = -1, bool caseSensitive = true) const
    {
        return ReverseFindOneOf(set.m_pBuffer, start, caseSensitive);
    }

    // First occurrence at or after start whose neighbours (where they exist) are word
    // delimiters.
    int FindWholeWord(const T *text, int start = 0, bool caseSensitive = true) const
    {
        if (!text || !*text)
            return -1;
        int textLength = StrLen(text);
        int length = GetLength();
        for (int from = start;;) {
            int i = Find(text, from, caseSensitive);
            if (i < 0)
                return -1;
            bool before = i == 0 || IsWordDelimiter(m_pBuffer[i - 1]);
            bool after = i + textLength >= length || IsWordDelimiter(m_pBuffer[i + textLength]);
            if (before && after)
                return i;
            from = i + 1;
        }
    }

    // --- paths (separators '/', ':' and '\') -------------------------------------------------

    // The characters before the last separator; empty when there is none or it is the first
    // character.
    LuString GetPath() const
    {
        int separator = LastSeparator();
        if (separator <= 0)
            return LuString();
        return Range(0, separator);
    }

    // The characters after the last separator; without extension, cut before the last '.'
    // that follows that separator.
    LuString GetFileName(bool withExtension = true) const
    {
        int separator = LastSeparator();
        int length = GetLength();
        if (!withExtension) {
            int dot = ReverseFind(static_cast<T>('.'), -1, true);
            if (dot > separator)
                return Range(separator + 1, dot - separator - 1);
        }
        return Range(separator + 1, length - separator - 1);
    }

    // The characters after the last '.', when it follows the last separator and is not the
    // first character.
    LuString GetExtension() const
    {
        int dot = ReverseFind(static_cast<T>('.'), -1, true);
        if (dot <= 0 || dot < LastSeparator())
            return LuString();
        return Range(dot + 1, GetLength() - dot - 1);
    }

    // The pieces between separators, in order; with includeLast the text after the last
    // separator as well. Empty pieces (adjacent separators, a leading separator) are skipped.
    // Defined in LuStringSplitPath.h (included at the end of this header).
    LuLinkedList<LuString> SplitPath(bool includeLast) const;

private:
    T *m_pBuffer; // first character; the header lies just before it

    static LuStringHeader *HeaderOf(T *chars)
    {
        return reinterpret_cast<LuStringHeader *>(reinterpret_cast<unsigned char *>(chars) -
                                                  sizeof(LuStringHeader));
    }

    static const LuStringHeader *HeaderOf(const T *chars)
    {
        return reinterpret_cast<const LuStringHeader *>(
            reinterpret_cast<const unsigned char *>(chars) - sizeof(LuStringHeader));
    }

    // A block of the given capacity (characters, the terminator's slot included), holding the
    // empty text. room (at least capacity) is what the block can hold for later growth.
    static T *AllocateBlock(long long capacity, long long room = 0)
    {
        if (room < capacity)
            room = capacity;
        long long bytes = static_cast<long long>(sizeof(LuStringHeader)) +
                          room * static_cast<long long>(sizeof(T));
        // The allocator takes an int; a larger request is as unsatisfiable as exhaustion.
        if (capacity > INT_MAX || bytes > INT_MAX)
            throw std::bad_alloc();
        unsigned char *block = LuAllocateBuffer(static_cast<int>(bytes));
        new (block) LuStringHeader{static_cast<int32_t>(capacity), 0};
        T *chars = reinterpret_cast<T *>(block + sizeof(LuStringHeader));
        chars[0] = 0;
        return chars;
    }

    static void ReleaseBlock(T *chars)
    {
        if (chars)
            LuDeallocateBuffer(reinterpret_cast<unsigned char *>(chars) - sizeof(LuStringHeader));
    }

    // Copies n characters into a block that has room for them, terminates and sets the length.
    static void SetContent(T *chars, const T *source, int n)
    {
        if (n > 0)
            std::memcpy(chars, source, sizeof(T) * static_cast<size_t>(n));
        chars[n] = 0;
        HeaderOf(chars)->length = n;
    }

    static int Clamp(int value, int low, int high)
    {
        return value < low ? low : (value > high ? high : value);
    }

    static int SignedCode(T c)
    {
        if constexpr (sizeof(T) == 1)
            return static_cast<signed char>(c);
        else
            return static_cast<int>(c);
    }

    static unsigned UnsignedCode(T c)
    {
        if constexpr (sizeof(T) == 1)
            return static_cast<unsigned char>(c);
        else
            return static_cast<unsigned>(c);
    }

    static T ToUpper(T c) { return c >= 'a' && c <= 'z' ? static_cast<T>(c - 'a' + 'A') : c; }
    static T ToLower(T c) { return c >= 'A' && c <= 'Z' ? static_cast<T>(c - 'A' + 'a') : c; }

    static const T *EmptyText()
    {
        static const T empty[1] = {0};
        return empty;
    }

    static bool IsPathSeparator(T c) { return c == '/' || c == ':' || c == '\\'; }

    // True when text points into this string's block.
    bool IsInside(const T *text) const
    {
        std::less_equal<const T *> le;
        std::less<const T *> lt;
        return text && le(m_pBuffer, text) && lt(text, m_pBuffer + GetCapacity());
    }

    // The characters the block behind chars has room for, the terminator's slot included; at
    // least the capacity.
    static long long RoomOf(const T *chars)
    {
        const unsigned char *block =
            reinterpret_cast<const unsigned char *>(chars) - sizeof(LuStringHeader);
        return (LuGetBufferSize(block) - static_cast<long long>(sizeof(LuStringHeader))) /
               static_cast<long long>(sizeof(T));
    }

    // The room of the block that replaces a full one of room characters: twice as much, so
    // that a text built by appends is copied a bounded number of times per character; at least
    // the capacity asked for, and no more than the allocator's int can describe.
    static long long GrownRoom(long long room, long long capacity)
    {
        long long limit = (INT_MAX - static_cast<long long>(sizeof(LuStringHeader))) /
                          static_cast<long long>(sizeof(T));
        long long grown = 2 * room < limit ? 2 * room : limit;
        return grown > capacity ? grown : capacity;
    }

    // Sets the capacity to exactly capacity (at least the length + 1). Inside the block's room
    // that is a change of the header; beyond it the block is resized to twice its room, keeping
    // the text (keep = true; the heap may move it), or replaced by an empty one (keep = false).
    // Either way pointers into the old text are invalid afterwards.
    void ResizeTo(long long capacity, bool keep)
    {
        if (capacity > INT_MAX)
            throw std::bad_alloc();
        long long room = RoomOf(m_pBuffer);
        if (capacity > room) {
            room = GrownRoom(room, capacity);
            if (keep) {
                long long bytes = static_cast<long long>(sizeof(LuStringHeader)) +
                                  room * static_cast<long long>(sizeof(T));
                unsigned char *block =
                    LuReallocateBuffer(reinterpret_cast<unsigned char *>(HeaderOf(m_pBuffer)),
                                       static_cast<int>(bytes));
                m_pBuffer = reinterpret_cast<T *>(block + sizeof(LuStringHeader));
            } else {
                T *fresh = AllocateBlock(capacity, room);
                ReleaseBlock(m_pBuffer);
                m_pBuffer = fresh;
            }
        }
        HeaderOf(m_pBuffer)->capacity = static_cast<int32_t>(capacity);
    }

    // Grows when `needed` characters do not fit: the capacity becomes needed + 1.
    void EnsureRoom(long long needed, bool keep)
    {
        if (needed >= GetCapacity())
            ResizeTo(needed + 1, keep);
    }

    void AssignRange(const T *source, int n)
    {
        if (!source || n <= 0) {
            m_pBuffer[0] = 0;
            HeaderOf(m_pBuffer)->length = 0;
            return;
        }
        if (IsInside(source)) {
            // A range of our own text is never longer than the block: move it down.
            std::memmove(m_pBuffer, source, sizeof(T) * static_cast<size_t>(n));
            m_pBuffer[n] = 0;
            HeaderOf(m_pBuffer)->length = n;
            return;
        }
        EnsureRoom(n, false);
        SetContent(m_pBuffer, source, n);
    }

    void InsertRange(int index, const T *source, int n)
    {
        if (!source || n <= 0)
            return;
        // A source inside this string would move under the growth or the insertion: copy it
        // first.
        if (IsInside(source)) {
            LuString copy(n + 1);
            SetContent(copy.m_pBuffer, source, n);
            InsertRange(index, copy.m_pBuffer, n);
            return;
        }
        int length = GetLength();
        index = Clamp(index, 0, length);
        long long needed = static_cast<long long>(length) + n;
        EnsureRoom(needed, true);
        std::memmove(m_pBuffer + index + n, m_pBuffer + index,
                     sizeof(T) * static_cast<size_t>(length - index + 1));
        std::memcpy(m_pBuffer + index, source, sizeof(T) * static_cast<size_t>(n));
        HeaderOf(m_pBuffer)->length = static_cast<int>(needed);
    }

    void FormatV(const T *format, va_list args, bool append)
    {
        va_list measureArgs;
        va_copy(measureArgs, args);
        int measured = LuFormatV(static_cast<T *>(nullptr), 0, format, measureArgs);
        va_end(measureArgs);
        int added = measured > 0 ? measured : 0;
        if (append) {
            // The arguments may point into this text, which growth may move and the result
            // would overwrite as it is written: format aside, then append.
            T small[256];
            std::vector<T> large;
            T *aside = small;
            if (added + 1 > 256) {
                large.resize(static_cast<size_t>(added) + 1);
                aside = large.data();
            }
            aside[0] = 0;
            if (measured > 0) {
                va_list writeArgs;
                va_copy(writeArgs, args);
                LuFormatV(aside, added + 1, format, writeArgs);
                va_end(writeArgs);
            }
            int kept = GetLength();
            ResizeTo(static_cast<long long>(kept) + added + 1, true);
            // The result may hold a zero character (%c of 0): the length ends there.
            int written = StrLen(aside);
            std::memcpy(m_pBuffer + kept, aside, sizeof(T) * static_cast<size_t>(written));
            m_pBuffer[kept + written] = 0;
            HeaderOf(m_pBuffer)->length = kept + written;
            return;
        }
        // A new block of exactly the result's size (the string may shrink), filled before the
        // old one goes, so arguments may point into it.
        T *fresh = AllocateBlock(static_cast<long long>(added) + 1);
        if (measured > 0) {
            va_list writeArgs;
            va_copy(writeArgs, args);
            LuFormatV(fresh, added + 1, format, writeArgs);
            va_end(writeArgs);
            // The result may hold a zero character (%c of 0): the length ends there.
            HeaderOf(fresh)->length = StrLen(fresh);
        }
        ReleaseBlock(m_pBuffer);
        m_pBuffer = fresh;
    }

    bool MatchesAt(int i, const T *pattern, bool caseSensitive) const
    {
        for (int k = 0; pattern[k]; ++k) {
            T s = m_pBuffer[i + k];
            if (s == 0)
                return false;
            if (caseSensitive ? s != pattern[k] : ToUpper(s) != ToUpper(pattern[k]))
                return false;
        }
        return true;
    }

    static bool InSet(T c, const T *set, bool caseSensitive)
    {
        for (int k = 0; set[k]; ++k)
            if (caseSensitive ? c == set[k] : ToUpper(c) == ToUpper(set[k]))
                return true;
        return false;
    }

    int ReverseStart(int start) const
    {
        int last = GetLength() - 1;
        return start == -1 || start > last ? last : start;
    }

    int LastSeparator() const
    {
        for (int i = GetLength() - 1; i >= 0; --i)
            if (IsPathSeparator(m_pBuffer[i]))
                return i;
        return -1;
    }

    LuString Range(int start, int n) const
    {
        LuString result(n + 1);
        SetContent(result.m_pBuffer, m_pBuffer + start, n);
        return result;
    }

    static LuString Concatenate(const T *first, int firstLength, const T *second, int secondLength)
    {
        LuString result(firstLength + secondLength + 1);
        if (firstLength > 0)
            std::memcpy(result.m_pBuffer, first, sizeof(T) * static_cast<size_t>(firstLength));
        if (secondLength > 0)
            std::memcpy(result.m_pBuffer + firstLength, second,
                        sizeof(T) * static_cast<size_t>(secondLength));
        result.m_pBuffer[firstLength + secondLength] = 0;
        HeaderOf(result.m_pBuffer)->length = firstLength + secondLength;
        return result;
    }
};

// Conversions between the two string widths, unit by unit: 16 to 8 bits keeps the low byte of
// each unit, 8 to 16 bits widens each byte as a signed value (0xE9 becomes 0xFFE9), so a round
// trip gives back the bytes. This is not UTF-8; text for libraries and files goes through
// LuUtf16ToUtf8 / LuUtf8ToUtf16. Both return true (memory exhaustion is not reported).
LU_CORE_API bool LuStringWtoA(const LuString<LuWChar> &source, LuString<char> &target);
LU_CORE_API bool LuStringAtoW(const LuString<char> &source, LuString<LuWChar> &target);

// The characters as a standard string: empty for a null text, or for a string whose block
// could not be allocated.
template <typename T> std::basic_string<T> LuStdString(const T *text)
{
    return text ? std::basic_string<T>(text) : std::basic_string<T>();
}
template <typename T> std::basic_string<T> LuStdString(const LuString<T> &text)
{
    return LuStdString(text.GetBuffer());
}

// SplitPath's body needs the complete list type; the list's header does not need strings.
#include "LuStringSplitPath.h"
