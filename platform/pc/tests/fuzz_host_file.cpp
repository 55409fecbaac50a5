// libFuzzer target: the whole-file reader's limits. The first two bytes give
// the byte and line limits, the rest is the file. What is read must be the
// start of the file, within both limits, cut only where a limit was met,
// and never in the middle of a CR LF.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/pc/host_file.h"

namespace {

size_t LineEnds(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        n += s[i] == '\r' || (s[i] == '\n' && (i == 0 || s[i - 1] != '\r'));
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("zine-fuzz-file", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (size < 2) return 0;
    const std::string file(reinterpret_cast<const char*>(data + 2), size - 2);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, file.data(), file.size(), 0) != ssize_t(file.size()))
        std::abort();
    // Limits small and large, a line limit of 255 meaning none.
    const size_t bytes = data[0] < 128 ? data[0] : size_t(data[0]) * 97;
    const size_t lines = data[1] == 255 ? size_t(-1) : data[1] % 40 + 1;
    std::string out;
    pc::hostfile::ReadResult r = pc::hostfile::ReadFile(path, out, {bytes, lines});
    if (!r.opened || r.error) std::abort();
    if (file.compare(0, out.size(), out) != 0) std::abort();
    if (out.size() > bytes || LineEnds(out) > lines) std::abort();
    if (r.cut != (out.size() < file.size())) std::abort();
    if (r.cut && out.size() < bytes) {
        // Cut by the lines: all of them read, and a CR keeps its LF.
        if (LineEnds(out) != lines) std::abort();
        if (out.back() == '\r' && file[out.size()] == '\n') std::abort();
    }
    return 0;
}
