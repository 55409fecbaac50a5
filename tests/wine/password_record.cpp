// Password records made and checked by one build, for the Wine check to
// compare the Linux build with whirl.scr's (the same source builds for both):
//   password_record make PASSWORD                  prints a new record
//   password_record derive PASSWORD SALT ITERATIONS prints the record with that
//                                                   salt (hex) and cost
//   password_record check PASSWORD RECORD          status 0 when the password opens it
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/password_hash.h"

namespace {

int Print(const std::string& record) {
    if (record.empty()) return 2;
    std::printf("%s\n", record.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "make") == 0) return Print(win::HashPassword(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "derive") == 0) {
        std::vector<uint8_t> salt;
        for (const char* p = argv[3]; p[0] && p[1]; p += 2)
            salt.push_back(uint8_t(std::strtoul(std::string(p, 2).c_str(), nullptr, 16)));
        return Print(
            win::HashPasswordWithSalt(argv[2], salt, uint32_t(std::strtoul(argv[4], nullptr, 10))));
    }
    if (argc == 4 && std::strcmp(argv[1], "check") == 0)
        return win::CheckPassword(argv[2], argv[3]) ? 0 : 1;
    std::fprintf(stderr,
                 "usage: password_record make PASSWORD | derive PASSWORD SALT ITERATIONS | check "
                 "PASSWORD RECORD\n");
    return 2;
}
