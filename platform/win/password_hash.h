// Screen-saver passwords are kept as a salted, stretched SHA-256 hash, never
// as the password itself: "$z1$" + 16 hex digits of salt + "$" + 64 hex
// digits of hash. Standard C++ only, so every build of the library shares it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace saverpw {

std::array<uint8_t, 32> Sha256(const std::string& data);
// The stored form of a password, with a fresh random salt.
std::string HashPassword(const std::string& password);
// The stored form with a given salt (16 hex digits), for tests.
std::string HashPasswordWithSalt(const std::string& password, const std::string& saltHex);
// Whether typed matches stored. An empty stored form matches only an empty
// password; a malformed one matches nothing.
bool CheckPassword(const std::string& typed, const std::string& stored);

}  // namespace saverpw
