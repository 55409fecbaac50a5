// Screen-saver passwords are kept as a record of a salted key derivation,
// never as the password itself:
//   "$pbkdf2-sha256$" + iterations + "$" + salt in hex + "$" + 32-byte key in hex
// (PBKDF2 with HMAC-SHA256). The record names its algorithm and cost, so
// the cost can rise later and records of either cost still open. Records of
// the earlier form, "$z1$" + 16 hex digits of salt + "$" + 64 hex digits of
// iterated SHA-256, still open the saver; a new password is always stored in
// the PBKDF2 form. Hex digits may be of either case.
// The derivation, hashing and random salt come from the system's own
// cryptography: on Linux libcrypto (loaded the first time a record is made
// or checked; without it no record can be made or opened) and the kernel's
// random source, bcrypt.dll on Windows, the browser's Web Crypto in the web
// edition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win {

// PBKDF2 iterations of a new record: one check takes about 60 ms of one
// core of the development machine (saver_bench, PasswordCheck).
constexpr uint32_t kIterations = 225000;
// Records asking for more are not ours and count as malformed, so a
// damaged file cannot make a check run for minutes.
constexpr uint32_t kMaxIterations = 10000000;
// Bytes of salt in a new record.
constexpr size_t kSaltBytes = 16;

// The record of a password, with a fresh salt from the system's
// cryptographic source and the cost kIterations. Empty when the system
// gives no random bytes or no derivation.
std::string HashPassword(const std::string& password);
// The record with a given salt and cost, for tests and for comparing builds.
std::string HashPasswordWithSalt(const std::string& password, const std::vector<uint8_t>& salt,
                                 uint32_t iterations);
// Whether stored is a record of either form, well formed.
bool IsPasswordRecord(const std::string& stored);
// Whether typed opens what stored protects. A stored text that is no
// record (empty, or malformed) counts as no password: the empty password
// opens it, as when none is stored at all.
bool CheckPassword(const std::string& typed, const std::string& stored);

// Why this system can neither make nor check a record (its cryptography is
// missing: no libcrypto on Linux, no Web Crypto on a page that is not
// secure), or "" when it can.
std::string PasswordCheckProblem();

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The file libcrypto is loaded from ("libcrypto.so.3"), for tests: the next
// record made or checked loads it afresh. A library loaded before stays mapped.
void UseCryptoLibrary(const char* fileName);
#endif

}  // namespace win
