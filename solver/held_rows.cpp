/*
 * Held rows go into a memory stream; closing it settles its text and size, which Release writes to
 * the table and Drop frees.
 */
#include "held_rows.h"

#include <cstdlib>
#include <stdio.h>

bool HeldRows::Hold() {
    if (!stream_) stream_ = open_memstream(&text_, &size_);
    return stream_ != nullptr;
}

void HeldRows::Close() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
}

void HeldRows::Release(FILE* table) {
    // The memory stream's text and size are only up to date once it is closed.
    Close();
    if (text_ && size_ > 0) std::fwrite(text_, 1, size_, table);
    Drop();
}

void HeldRows::Drop() {
    Close();
    std::free(text_);
    text_ = nullptr;
    size_ = 0;
    count_ = 0;
}
