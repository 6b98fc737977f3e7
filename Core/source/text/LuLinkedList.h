// LuLinkedList: the doubly linked list that every library uses for children, caches, undo
// records, modules, meshes and string lists.
//
// The whole template lives in this header, so plug-ins walk core lists with their own compiled
// copy of it. For that reason every node comes from the shared allocator (LuAllocateBuffer) and
// goes back through LuDeallocateBuffer, never through a library's own operator new: a node made
// by one library can be released by another.
//
// Ownership: the list owns its nodes and the element values stored in them (an element with a
// destructor is destroyed when its node is removed). It never owns what pointer elements point
// to: removing an LuNode* from a list does not delete the node.
//
// Assignment appends: `a = b` adds copies of b's elements after a's current ones, without
// emptying a first. Assigning a list to itself appends a copy of the elements it held before the
// assignment, so the list doubles (the count is taken first, so the copy never chases its own
// new tail).
#pragma once

#include "LuAllocator.h"

#include <cstddef>
#include <new>

template <class T> class LuLinkedList
{
public:
    // One element. Created with placement new in a block from LuAllocateBuffer and destroyed
    // explicitly before the block is released.
    struct Node
    {
        LuLinkedList<T> *owner; // list the node was inserted into
        T data;                 // the element, by value
        Node *next;             // following node, null at the tail
        Node *prev;             // preceding node, null at the head
    };

    class const_iterator;

    // Position in a list; node == null is the end position. Compared by node only.
    class iterator
    {
    public:
        iterator()
            : list(nullptr)
            , node(nullptr)
        {}
        iterator(LuLinkedList<T> *l, Node *n)
            : list(l)
            , node(n)
        {}

        T &operator*() const { return node->data; }
        T *operator->() const { return &node->data; }
        iterator &operator++()
        {
            node = node->next;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            node = node->next;
            return before;
        }
        bool operator==(const iterator &other) const { return node == other.node; }
        bool operator!=(const iterator &other) const { return node != other.node; }

        LuLinkedList<T> *list;
        Node *node;
    };

    class const_iterator
    {
    public:
        const_iterator()
            : list(nullptr)
            , node(nullptr)
        {}
        const_iterator(const LuLinkedList<T> *l, const Node *n)
            : list(l)
            , node(n)
        {}
        // Any iterator can be read through as a const_iterator.
        const_iterator(const iterator &it)
            : list(it.list)
            , node(it.node)
        {}

        const T &operator*() const { return node->data; }
        const T *operator->() const { return &node->data; }
        const_iterator &operator++()
        {
            node = node->next;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            node = node->next;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.node == b.node;
        }
        friend bool operator!=(const const_iterator &a, const const_iterator &b)
        {
            return a.node != b.node;
        }

        const LuLinkedList<T> *list;
        const Node *node;
    };

    LuLinkedList()
        : m_count(0)
        , m_head(nullptr)
        , m_tail(nullptr)
    {}

    LuLinkedList(const LuLinkedList<T> &other)
        : m_count(0)
        , m_head(nullptr)
        , m_tail(nullptr)
    {
        AppendCopies(other);
    }

    // Appends copies of other's elements; see the header comment for self-assignment.
    LuLinkedList<T> &operator=(const LuLinkedList<T> &other)
    {
        AppendCopies(other);
        return *this;
    }

    ~LuLinkedList() { RemoveAll(); }

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // The insertions return false only when no node can be obtained, which the shared allocator
    // never reports (it throws on exhaustion), so in practice they return true.
    bool PushBack(const T &value)
    {
        Node *node = NewNode(value);
        if (!node)
            return false;
        if (m_head) {
            m_tail->next = node;
            node->prev = m_tail;
        } else {
            m_head = node;
        }
        m_tail = node;
        ++m_count;
        return true;
    }

    bool PushFront(const T &value)
    {
        Node *node = NewNode(value);
        if (!node)
            return false;
        if (m_head) {
            m_head->prev = node;
            node->next = m_head;
        } else {
            m_tail = node;
        }
        m_head = node;
        ++m_count;
        return true;
    }

    // Inserts before position; the end position appends. position must belong to this list.
    bool Insert(iterator position, const T &value)
    {
        if (!position.node)
            return PushBack(value);
        if (position.node == m_head)
            return PushFront(value);
        Node *node = NewNode(value);
        if (!node)
            return false;
        Node *before = position.node->prev;
        node->prev = before;
        node->next = position.node;
        before->next = node;
        position.node->prev = node;
        ++m_count;
        return true;
    }

    // Removes the node at position and returns the position that followed it. Only iterators on
    // the erased node become invalid. Erasing the end position changes nothing.
    iterator Erase(iterator position)
    {
        if (!position.node)
            return End();
        return iterator(this, Unlink(position.node));
    }

    // First element equal to value (==; pointers compare by address), or the end position.
    iterator Find(const T &value)
    {
        for (Node *node = m_head; node; node = node->next)
            if (node->data == value)
                return iterator(this, node);
        return End();
    }

    const_iterator Find(const T &value) const
    {
        for (const Node *node = m_head; node; node = node->next)
            if (node->data == value)
                return const_iterator(this, node);
        return End();
    }

    // Removes every element equal to value; returns how many were removed.
    int Remove(const T &value)
    {
        int removed = 0;
        Node *node = m_head;
        while (node) {
            if (node->data == value) {
                node = Unlink(node);
                ++removed;
            } else {
                node = node->next;
            }
        }
        return removed;
    }

    // Exchanges the places of two nodes of this list. Nothing happens when either is the end
    // position or both are the same node.
    void Swap(iterator a, iterator b)
    {
        Node *na = a.node;
        Node *nb = b.node;
        if (!na || !nb || na == nb)
            return;

        Node *aPrev = na->prev;
        Node *aNext = na->next;
        Node *bPrev = nb->prev;
        Node *bNext = nb->next;
        if (aNext == nb) { // a directly before b
            na->prev = nb;
            na->next = bNext;
            nb->prev = aPrev;
            nb->next = na;
        } else if (bNext == na) { // b directly before a
            nb->prev = na;
            nb->next = aNext;
            na->prev = bPrev;
            na->next = nb;
        } else {
            na->prev = bPrev;
            na->next = bNext;
            nb->prev = aPrev;
            nb->next = aNext;
        }
        RelinkNeighbours(na);
        RelinkNeighbours(nb);
    }

    // Removes every node, destroying the element values (not what pointer elements point to).
    bool RemoveAll()
    {
        Node *node = m_head;
        while (node)
            node = Unlink(node);
        return true;
    }

    iterator Begin() { return iterator(this, m_head); }
    iterator End() { return iterator(this, nullptr); }
    const_iterator Begin() const { return const_iterator(this, m_head); }
    const_iterator End() const { return const_iterator(this, nullptr); }

    // Range-for support; the same positions as Begin/End.
    iterator begin() { return Begin(); }
    iterator end() { return End(); }
    const_iterator begin() const { return Begin(); }
    const_iterator end() const { return End(); }

private:
    static_assert(alignof(Node) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                  "list nodes must fit the shared allocator's alignment");

    Node *NewNode(const T &value)
    {
        unsigned char *block = LuAllocateBuffer(static_cast<int>(sizeof(Node)));
        if (!block)
            return nullptr;
        return new (block) Node{this, value, nullptr, nullptr};
    }

    // Unlinks and releases node; returns the node that followed it.
    Node *Unlink(Node *node)
    {
        Node *prev = node->prev;
        Node *next = node->next;
        if (prev)
            prev->next = next;
        if (next)
            next->prev = prev;
        --m_count;
        if (node == m_head)
            m_head = next;
        if (node == m_tail)
            m_tail = prev;
        node->~Node();
        LuDeallocateBuffer(reinterpret_cast<unsigned char *>(node));
        return next;
    }

    // Points node's neighbours (or head/tail) back at node after its links changed.
    void RelinkNeighbours(Node *node)
    {
        if (node->prev)
            node->prev->next = node;
        else
            m_head = node;
        if (node->next)
            node->next->prev = node;
        else
            m_tail = node;
    }

    void AppendCopies(const LuLinkedList<T> &other)
    {
        // Count first: when other is this list, the copies must stop at the old tail.
        int remaining = other.m_count;
        for (const Node *node = other.m_head; node && remaining > 0; node = node->next, --remaining)
            PushBack(node->data);
    }

    int m_count;
    Node *m_head;
    Node *m_tail;
};
