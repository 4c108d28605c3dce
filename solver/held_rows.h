#pragma once

#include <cstddef>
#include <cstdio>

// Rows of the continuation table that wait before they go to the table:
// rows of points that are no solution a network can be in (no control
// holds a voltage) are kept back until a point that is one follows. A
// tracing that ends well writes them all; one that fails drops those still
// waiting, so that its table ends at a real point.
class HeldRows {
public:
    HeldRows() = default;
    HeldRows(const HeldRows&) = delete;
    HeldRows& operator=(const HeldRows&) = delete;
    ~HeldRows() { Drop(); }

    // Where the next row goes: the rows held so far, else the table.
    FILE* Target(FILE* table) const { return stream_ ? stream_ : table; }
    bool Holding() const { return stream_ != nullptr; }
    int Count() const { return count_; }

    // The next row waits with the rows held. False when no memory holds it:
    // the row then goes to the table.
    bool Hold();
    void CountRow() { ++count_; }
    // The rows held go to the table, in their order; none waits any more.
    void Release(FILE* table);
    // The rows held are forgotten.
    void Drop();

private:
    // Closes the stream; its text then lies in text_.
    void Close();

    FILE* stream_ = nullptr;
    char* text_ = nullptr;
    std::size_t size_ = 0;
    int count_ = 0;
};
