#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <cstring>

#include "option_table.h"
#include "process_heap.h"
#include "solver_interface.h"

// The command-line driver: the arguments go unchanged to the solver's run.
// -h or --help lists the options; without a case file there is nothing to
// run: the usage line says what to give.
int main(int argc, char** argv) {
    bool caseFile = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            WriteOptionHelp(stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        caseFile = caseFile || argv[i][0] != '-';
    }
    if (!caseFile) {
        WriteUsage(stderr);
        return 1;
    }
    PrepareProcessHeap();
    ISolver* solver = createPSSolver();
    if (!solver) return 1;
    const int result = solver->Main(argc, argv, 0);
    // The run has closed every file it opened; only the standard streams may
    // still hold output. Once they are written out the process ends without
    // taking apart the network, the matrix and the heap, which the operating
    // system frees at once. Output that was lost on the way (a write that
    // failed earlier leaves nothing for the last flush to fail on) fails
    // the run, and says so while standard error can still be written.
    errno = 0;
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) {
        const int error = errno;
        std::fprintf(stderr, "Cannot write to standard output: %s\n",
                     error != 0 ? std::strerror(error) : "the data could not be written");
    }
    const bool told = std::fflush(stderr) == 0 && !std::ferror(stderr);
    std::_Exit(result == 1 && written && told ? 0 : 1);
}
