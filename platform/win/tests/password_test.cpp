#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>

#include "platform/win/password_hash.h"

namespace {

// A record of the earlier form for "old", as the earlier writer stored it.
const std::string kOldRecord =
    "$z1$a1b2c3d4e5f60718$77b78beee84f9db28bf472864280cc45a82e03463b7f6e7f06f9b103c362f9ef";

std::string Upper(std::string s) {
    // The unsigned char parameter matters: toupper is undefined for negative values other than
    // EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// Upper-cases the hex fields only: the tag stays as it is.
std::string UpperHex(const std::string& record) {
    // The second '$' from the end stands before the salt in both forms, so salt and key are
    // changed while tag and cost are kept. The record must hold at least two '$'.
    size_t hexFrom = record.rfind('$', record.rfind('$') - 1);
    return record.substr(0, hexFrom) + Upper(record.substr(hexFrom));
}

TEST(PasswordHash, TheKeyIsPbkdf2HmacSha256) {
    // The published PBKDF2-HMAC-SHA256 answers for "password" and "salt".
    const std::vector<uint8_t> salt = {'s', 'a', 'l', 't'};
    // The salt appears as the hex of its bytes, 's' being 73. These records are compared only as
    // text: the salt has 4 bytes, and the reader already refuses one of 7.
    EXPECT_EQ(win::HashPasswordWithSalt("password", salt, 1),
              "$pbkdf2-sha256$1$73616c74$"
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(win::HashPasswordWithSalt("password", salt, 4096),
              "$pbkdf2-sha256$4096$73616c74$"
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(PasswordHash, NewRecordsAreSaltedAndNameTheirCost) {
    const std::string a = win::HashPassword("secret"), b = win::HashPassword("secret");
    EXPECT_NE(a, b) << "a fresh salt each time";
    // 32 hex digits are a salt of 16 bytes, 64 a key of 32 bytes.
    const std::regex form("\\$pbkdf2-sha256\\$" + std::to_string(win::kIterations) +
                          "\\$[0-9a-f]{32}\\$[0-9a-f]{64}");
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_EQ(a.find("secret"), std::string::npos);
}

TEST(PasswordHash, WhichPasswordOpensWhichRecord) {
    const std::string fresh = win::HashPassword("secret");
    const std::vector<uint8_t> salt(16, 0x5a);
    const std::string cheap = win::HashPasswordWithSalt("secret", salt, 1000);
    std::string otherCost = cheap;
    // Only the count changes; the key is still the one derived with 1000 rounds. A reader that
    // honours the record's own count derives with 1001 and gets another key, so even "secret"
    // fails.
    otherCost.replace(otherCost.find("$1000$"), 6, "$1001$");
    struct Case {
        const char* name;
        std::string stored;
        const char* opens;     // the password that opens it
        const char* notOpens;  // one that does not
        bool record;           // a record we can read
    };
    const Case cases[] = {
        {"new record", fresh, "secret", "Secret", true},
        {"new record, wrong case of password", fresh, "secret", "SECRET", true},
        {"new record, empty password", fresh, "secret", "", true},
        {"new record in upper-case hex", UpperHex(fresh), "secret", "", true},
        {"new record of a lower cost", cheap, "secret", "secre", true},
        {"the cost is the record's", otherCost, "", "secret", true},
        {"earlier form", kOldRecord, "old", "Old", true},
        {"earlier form, empty password", kOldRecord, "old", "", true},
        {"earlier form in upper-case hex", UpperHex(kOldRecord), "old", "", true},
        {"none stored", "", "", "secret", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::IsPasswordRecord(c.stored), c.record) << c.name;
        // An empty `opens` beside a readable record means that no opening password is known, so
        // the check is skipped. With nothing stored, the empty password itself must open.
        if (*c.opens || !c.record) {
            EXPECT_TRUE(win::CheckPassword(c.opens, c.stored)) << c.name;
        }
        EXPECT_FALSE(win::CheckPassword(c.notOpens, c.stored)) << c.name;
    }
}

TEST(PasswordHash, AMalformedRecordCountsAsNoneStored) {
    // Well-formed fields of 16 and 32 bytes, so that a case built from them is refused for its own
    // flaw and not for these.
    const std::string salt(32, 'a'), key(64, 'b');
    struct Case {
        const char* name;
        std::string stored;
    };
    // Lengths are chosen to single out one rule: 14 salt digits are even but too few, "g0" keeps
    // the salt at 32 digits, and 81 zeros fill exactly 16 + 1 + 64 places without the '$' between
    // them. 99999999999 does not fit in 32 bits, so a count that wrapped round would show.
    const Case cases[] = {
        {"the password in clear", "hunter2"},
        {"the tag alone", "$pbkdf2-sha256$"},
        {"no key", "$pbkdf2-sha256$1000$" + salt},
        {"a field more", "$pbkdf2-sha256$1000$" + salt + "$" + key + "$"},
        {"no iterations", "$pbkdf2-sha256$$" + salt + "$" + key},
        {"zero iterations", "$pbkdf2-sha256$0$" + salt + "$" + key},
        {"a leading zero", "$pbkdf2-sha256$01000$" + salt + "$" + key},
        {"a sign", "$pbkdf2-sha256$+1000$" + salt + "$" + key},
        {"too costly",
         "$pbkdf2-sha256$" + std::to_string(win::kMaxIterations + 1) + "$" + salt + "$" + key},
        {"far too costly", "$pbkdf2-sha256$99999999999$" + salt + "$" + key},
        {"odd salt", "$pbkdf2-sha256$1000$" + salt.substr(1) + "$" + key},
        {"salt not hex", "$pbkdf2-sha256$1000$" + salt.substr(2) + "g0$" + key},
        {"salt too short", "$pbkdf2-sha256$1000$" + salt.substr(0, 14) + "$" + key},
        {"key too short", "$pbkdf2-sha256$1000$" + salt + "$" + key.substr(2)},
        {"key too long", "$pbkdf2-sha256$1000$" + salt + "$" + key + "bb"},
        {"another algorithm", "$pbkdf2-sha512$1000$" + salt + "$" + key},
        {"earlier form, no separator", "$z1$" + std::string(81, '0')},
        {"earlier form, short salt", kOldRecord.substr(0, 19) + kOldRecord.substr(20)},
        {"earlier form, short hash", kOldRecord.substr(0, kOldRecord.size() - 2)},
        {"earlier form, tag in capitals", "$Z1$" + kOldRecord.substr(4)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(win::IsPasswordRecord(c.stored)) << c.name;
        EXPECT_TRUE(win::CheckPassword("", c.stored)) << c.name;
        EXPECT_FALSE(win::CheckPassword("secret", c.stored)) << c.name;
        // A password stored in clear must not open by plain comparison.
        EXPECT_FALSE(win::CheckPassword("hunter2", c.stored)) << c.name;
    }
}

TEST(PasswordHash, WithoutTheCryptoLibraryNoPasswordOpens) {
    // A record of "password", made while the library was there.
    const std::vector<uint8_t> salt(8, 0x5a);
    const std::string record = win::HashPasswordWithSalt("password", salt, 1);
    ASSERT_TRUE(win::IsPasswordRecord(record)) << record;
    win::UseCryptoLibrary("libzine-no-such-crypto.so");
    testing::internal::CaptureStderr();
    EXPECT_EQ(win::HashPassword("secret"), "") << "no record can be made";
    EXPECT_EQ(win::HashPasswordWithSalt("password", salt, 1), "");
    EXPECT_FALSE(win::CheckPassword("password", record)) << "the right password";
    EXPECT_FALSE(win::CheckPassword("", record)) << "the empty password";
    EXPECT_FALSE(win::CheckPassword("old", kOldRecord)) << "a record of the earlier form";
    EXPECT_TRUE(win::CheckPassword("", "")) << "none stored needs no library";
    EXPECT_NE(win::PasswordCheckProblem().find("libzine-no-such-crypto.so"), std::string::npos)
        << "the saver's dialogs say why: " << win::PasswordCheckProblem();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string why = "cannot load libzine-no-such-crypto.so: ";
    EXPECT_EQ(said.compare(0, why.size(), why), 0) << said;
    EXPECT_EQ(said.find(why, 1), std::string::npos) << "said once: " << said;
    win::UseCryptoLibrary("libcrypto.so.3");
    EXPECT_TRUE(win::CheckPassword("password", record)) << "loaded again";
    EXPECT_EQ(win::PasswordCheckProblem(), "");
}

}  // namespace
