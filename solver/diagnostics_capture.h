#pragma once

#include <cstdio>
#include <string>

// A stream for the solver's diagnostics during one operation: what is
// written goes on to the standard error at once, as before, and is kept so
// that the host can be told why the operation failed. Without a stream of
// its own (the C library refused one) the operation writes to the standard
// error alone and nothing is kept.
class DiagnosticsCapture {
public:
    DiagnosticsCapture();
    ~DiagnosticsCapture();
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    FILE* Stream() const { return stream_ != nullptr ? stream_ : stderr; }
    // The first non-empty line written, without its line end.
    std::string FirstLine() const;

private:
    static ssize_t Write(void* cookie, const char* bytes, size_t size);

    std::string kept_;
    FILE* stream_ = nullptr;
};
