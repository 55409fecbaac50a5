#include <gtest/gtest.h>

#include "platform/win/password_hash.h"

namespace {

std::string Hex(const std::array<uint8_t, 32>& d) {
    std::string s;
    char b[3];
    for (uint8_t v : d) {
        std::snprintf(b, sizeof b, "%02x", v);
        s += b;
    }
    return s;
}

TEST(PasswordHash, Sha256KnownAnswers) {
    EXPECT_EQ(Hex(saverpw::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(saverpw::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(saverpw::Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(PasswordHash, StoredFormIsSaltedAndChecks) {
    std::string a = saverpw::HashPassword("secret"), b = saverpw::HashPassword("secret");
    EXPECT_NE(a, b);  // fresh salt each time
    EXPECT_EQ(a.find("secret"), std::string::npos);
    EXPECT_EQ(a.size(), 85u);
    EXPECT_TRUE(saverpw::CheckPassword("secret", a));
    EXPECT_FALSE(saverpw::CheckPassword("Secret", a));
    EXPECT_FALSE(saverpw::CheckPassword("", a));
    EXPECT_TRUE(saverpw::CheckPassword("", ""));
    EXPECT_FALSE(saverpw::CheckPassword("x", ""));
    std::string s = saverpw::HashPasswordWithSalt("pw", "0011223344556677");
    EXPECT_EQ(s, saverpw::HashPasswordWithSalt("pw", "0011223344556677"));
    for (const std::string& bad : {std::string("secret"), a.substr(1), a.substr(0, 84) + "g", "$z1$" + std::string(81, '0')})
        EXPECT_FALSE(saverpw::CheckPassword("secret", bad)) << bad;
}

}  // namespace
