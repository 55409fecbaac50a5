// The profile files ("control.ini" and the like) as the layer reads and
// writes them: sections in brackets, key=value lines, names compared
// without regard to case, blanks round names and values dropped.
#pragma once

#include <string>
#include <vector>

namespace win {

struct ProfileText {
    std::vector<std::string> lines;  // without their line ends
    bool byteOrderMark = false;      // the file began with UTF-8's, and keeps it
};
// Lines end at CR LF, a lone LF or a lone CR; a UTF-8 byte-order mark at the
// start is no part of the first line.
ProfileText ParseProfile(const std::string& bytes);
std::string ProfileBytes(const ProfileText& p);  // every line ends in CR LF

// ParseProfile a piece at a time. A line longer than `lineLimit` keeps only
// its first lineLimit bytes (the rest is read past), so a reader holds no
// more than that of any one line.
class ProfileParser {
  public:
    explicit ProfileParser(size_t lineLimit = size_t(-1)) : lineLimit_(lineLimit) {}
    void Feed(const char* data, size_t size);
    ProfileText Finish();

  private:
    void EndLine();
    ProfileText text_;
    std::string line_;
    size_t lineLimit_;
    size_t seen_ = 0;  // bytes fed so far, for the byte-order mark
    bool afterCr_ = false;
};
// The value of key in section; false when either is missing.
bool ProfileLookup(const ProfileText& p, const std::string& section, const std::string& key,
                   std::string& value);
// Sets (value non-null), deletes (value null) a key, or deletes the whole
// section (key null).
void ProfileSet(ProfileText& p, const std::string& section, const char* key, const char* value);
// A bare file name lives in the Windows directory.
std::string ProfilePath(const std::string& file);
// A value that the profile functions read in place of the file's, for this
// run only; nothing of it is written. A screen saver run as a display mode
// of the desktop's screen saver takes its settings so from the command line.
void OverrideProfileValue(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& value);

}  // namespace win
