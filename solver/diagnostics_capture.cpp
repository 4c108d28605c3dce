#include "diagnostics_capture.h"

#include <algorithm>

namespace {

// Enough for the first lines of any failure; a run that writes on and on
// keeps its beginning.
constexpr size_t kKeptBytes = 4096;

}  // namespace

DiagnosticsCapture::DiagnosticsCapture() {
    cookie_io_functions_t functions{};
    functions.write = &DiagnosticsCapture::Write;
    stream_ = fopencookie(this, "w", functions);
    // Unbuffered: the lines reach the standard error in the order they are
    // written among the others'.
    if (stream_ != nullptr) std::setvbuf(stream_, nullptr, _IONBF, 0);
}

DiagnosticsCapture::~DiagnosticsCapture() {
    if (stream_ != nullptr) std::fclose(stream_);
}

ssize_t DiagnosticsCapture::Write(void* cookie, const char* bytes, size_t size) {
    auto& self = *static_cast<DiagnosticsCapture*>(cookie);
    std::fwrite(bytes, 1, size, stderr);
    const size_t room = kKeptBytes - std::min(kKeptBytes, self.kept_.size());
    self.kept_.append(bytes, std::min(size, room));
    return static_cast<ssize_t>(size);
}

std::string DiagnosticsCapture::FirstLine() const {
    size_t start = 0;
    while (start < kept_.size()) {
        size_t end = kept_.find_first_of("\r\n", start);
        if (end == std::string::npos) end = kept_.size();
        if (end > start) return kept_.substr(start, end - start);
        start = end + 1;
    }
    return {};
}
