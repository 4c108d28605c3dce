#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "locked_replacement.h"

// The files the solver opened itself. An abort or the solver's end closes
// these and nothing else: the host's files and the standard streams stay open.
//
// A regular file opened for writing is written under a name of its own
// beside the file it replaces and put in that file's place only when it is
// closed whole: a run that fails or is cut short leaves the previous file as
// it was. A file put in place also clears what killed runs left beside it.
class OwnedFiles {
public:
    OwnedFiles() = default;
    OwnedFiles(const OwnedFiles&) = delete;
    OwnedFiles& operator=(const OwnedFiles&) = delete;
    ~OwnedFiles() { CloseAll(); }

    // Opens a file to read. Null when it cannot be opened.
    FILE* Open(const std::string& name, const char* mode);
    // Opens the new content of `name`, in a file beside it; a symbolic link
    // stays, and the file it names (or would make) is replaced. A name of one
    // of the process's descriptors (/dev/stdout, /dev/fd/N) is written
    // through a duplicate of that descriptor, as the shell's own writes to
    // it are (a regular file behind it, unless opened to append, ends where
    // the output ends); a device, a pipe or a socket is written in place.
    // Null, with errno, when it cannot be opened: a regular file the user
    // may not write is refused as the shell refuses it.
    FILE* OpenReplacing(const std::string& name);
    // Closes a file opened here, a new content taking its file's place;
    // answers false, with errno, when writing it out failed, and the file it
    // would have replaced is then left as it was. A stream opened elsewhere
    // (standard output) is flushed and asked whether any write to it failed;
    // the standard streams are never closed.
    bool Close(FILE* file);
    // Closes a file opened here; a new content is dropped.
    void Discard(FILE* file);
    // Discards every file still open.
    void CloseAll();

    // Where a written stream's bytes go, and the system's reason for the
    // first write that failed (0 while none did).
    struct Sink {
        int fd = -1;
        int error = 0;
        // A regular file named as a descriptor open for writing without
        // append ends where the output ends, as after "> file": the old
        // file's tail would otherwise stay behind it.
        bool endsFileAtClose = false;
    };

private:
    struct Owned {
        FILE* file = nullptr;
        LockedReplacement replacement;  // empty when the file is written in place or read
        std::unique_ptr<Sink> sink;     // of a written file
    };
    static void Drop(Owned& owned);
    FILE* Track(FILE* file, std::unique_ptr<Sink> sink, LockedReplacement replacement = {});
    FILE* OpenInPlace(int fd, bool endsFileAtClose = false);

    std::vector<Owned> open_;
};
