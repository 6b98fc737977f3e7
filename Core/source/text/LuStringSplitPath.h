// LuString::SplitPath, kept apart from the class so that LuString.h can declare it before the
// list template is known; LuString.h includes this file at its end.
#pragma once

#include "LuLinkedList.h"
#include "LuString.h"

template <typename T> LuLinkedList<LuString<T>> LuString<T>::SplitPath(bool includeLast) const
{
    LuLinkedList<LuString<T>> pieces;
    int length = GetLength();
    int pieceStart = 0;
    for (int i = 0; i < length; ++i) {
        if (!IsPathSeparator(m_pBuffer[i]))
            continue;
        if (i > pieceStart)
            pieces.PushBack(Range(pieceStart, i - pieceStart));
        pieceStart = i + 1;
    }
    if (includeLast && pieceStart < length)
        pieces.PushBack(Range(pieceStart, length - pieceStart));
    return pieces;
}
