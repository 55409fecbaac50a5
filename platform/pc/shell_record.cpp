/*
 * Carries a small signature-and-record file into emulated memory and back. Map reads the file and
 * passes its bytes to MapBytes, which places both parts in memory, keeps a copy in lastWritten and
 * points INT 60h at ShellService. WriteBack compares memory with that copy and rewrites the file
 * only when they differ. An empty mappedPath turns WriteBack into a no-op, so the path is set
 * last, once the bytes have been accepted.
 */
#include "platform/pc/shell_record.h"

#include <cstdlib>
#include <cstring>

#include "platform/pc/dos.h"
#include "platform/pc/machine.h"
#include "platform/pc/settings.h"

namespace pc::shellrec {

namespace {
std::string mappedPath;                  // empty: nothing mapped
uint8_t lastWritten[kRecordBytes] = {};  // the record as the file holds it
bool exitHookSet = false;
// One byte more than a record file holds, so a longer file shows as one.
constexpr hostfile::ReadLimit kReadLimit = {kFileBytes + 1};

// Only ES and BX change, and an unknown function number leaves every register as the caller set
// it.
void ShellService(Regs& r) {
    switch (r.ah()) {
        case 0x00:  // address of the record
            r.es = kRecordAt.seg;
            r.bx = kRecordAt.off;
            break;
        case 0x02:  // address of the signature
            r.es = kSignatureAt.seg;
            r.bx = kSignatureAt.off;
            break;
        default:
            break;
    }
}
}  // namespace

bool ParseRecordFile(const std::string& bytes, uint8_t signature[kSignatureBytes],
                     uint8_t record[kRecordBytes]) {
    if (bytes.size() != kFileBytes) return false;
    std::memcpy(signature, bytes.data(), kSignatureBytes);
    std::memcpy(record, bytes.data() + kSignatureBytes, kRecordBytes);
    return true;
}

std::string FormatRecordFile(const uint8_t signature[kSignatureBytes],
                             const uint8_t record[kRecordBytes]) {
    std::string out(reinterpret_cast<const char*>(signature), kSignatureBytes);
    out.append(reinterpret_cast<const char*>(record), kRecordBytes);
    return out;
}

bool MapFromEnvironment() {
    mappedPath.clear();  // a reset forgets an earlier mapping
    std::string path = settings::ShellRecordPath();
    return !path.empty() && Map(path);
}

bool MapBytes(const std::string& bytes) {
    uint8_t signature[kSignatureBytes], record[kRecordBytes];
    if (!ParseRecordFile(bytes, signature, record)) return false;
    PokeBytes(kSignatureAt, signature, kSignatureBytes);
    PokeBytes(kRecordAt, record, kRecordBytes);
    std::memcpy(lastWritten, record, kRecordBytes);
    InstallVector(0x60, ShellService);
    return true;
}

bool Map(const std::string& path) {
    std::string bytes;
    bool opened = false;
    if (dos::ReadFile(path, bytes, opened, kReadLimit) != dos::ErrOk || !MapBytes(bytes))
        return false;
    mappedPath = path;
    // The flag outlives resets, because atexit would otherwise run WriteBack once for each Map
    // that succeeded.
    if (!exitHookSet) {
        exitHookSet = true;
        std::atexit(WriteBack);
    }
    return true;
}

void WriteBack() {
    if (mappedPath.empty()) return;
    uint8_t record[kRecordBytes], signature[kSignatureBytes];
    PeekBytes(kRecordAt, record, kRecordBytes);
    // An unchanged record costs no file access, and it leaves alone whatever another process has
    // since put in the file.
    if (std::memcmp(record, lastWritten, kRecordBytes) == 0) return;
    // Keep the shell's own signature from the file; only the record changes.
    std::string bytes;
    bool opened = false;
    // Parsing refills lastWritten with the record now in the file. If the write below fails, the
    // next call compares memory with that and tries again when they differ.
    if (dos::ReadFile(mappedPath, bytes, opened, kReadLimit) != dos::ErrOk ||
        !ParseRecordFile(bytes, signature, lastWritten))
        return;
    if (dos::WriteFile(mappedPath, FormatRecordFile(signature, record)) == dos::ErrOk)
        std::memcpy(lastWritten, record, kRecordBytes);
}

bool Mapped() {
    return !mappedPath.empty();
}

}  // namespace pc::shellrec
