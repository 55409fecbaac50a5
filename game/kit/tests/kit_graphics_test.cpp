// Graphics start-up, colour roles, sprite slots and the art's layout.
#include <cstring>

#include "game/kit/tests/kit_fixture.h"
#include "platform/pc/exit_request.h"
#include "platform/pc/machine.h"

namespace {

using kittest::KitTest;
using namespace game;

// Places in the emulated memory where the fake shell keeps its signature and its record.
constexpr pc::FarPtr kSig = {0x9000, 0x0000};
constexpr pc::FarPtr kRec = {0x9000, 0x0010};

// Plants a fake resident shell: the signature, bytes 2 and 6 of its record, and a handler on
// vector 60h. The handler answers in ES:BX, with the signature's address for AH=2 and the record's
// address for any other function. Call it after SetUp, which resets the machine.
void InstallShell(uint8_t byte2, uint8_t byte6) {
    pc::PokeBytes(kSig, shell::kShellSignature, shell::kSignatureSize);
    pc::PokeB(kRec.seg, kRec.off + 2, byte2);
    pc::PokeB(kRec.seg, kRec.off + 6, byte6);
    // The lambda captures nothing: kSig and kRec are namespace constants, so the handler stays
    // valid after this function returns.
    pc::InstallVector(0x60, [](pc::Regs& r) {
        pc::FarPtr p = r.ah() == 2 ? kSig : kRec;
        r.es = p.seg;
        r.bx = p.off;
    });
}

// CGA has four colours, so the sixteen roles share the values 0 to 3, while on EGA each role is
// its own colour number. The CGA scheme is set first, so the EGA pass also shows that a second
// call overwrites what the first one left.
TEST_F(KitTest, ColorSchemeFoldsRolesOntoCga) {
    const int16_t cga[16] = {0, 0, 1, 2, 2, 2, 2, 2, 0, 2, 1, 3, 2, 1, 3, 3};
    SetColorScheme(false);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(ColorScheme[r], cga[r]) << "CGA role " << r;
    SetColorScheme(true);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(ColorScheme[r], r) << "EGA role " << r;
}

// Checks who decides the display kind. A shell mode of 1 or 2 gives CGA and 3 or 4 gives EGA,
// ahead of the switch; with mode 0, or without the shell, the switch counts; with DisplayDetect
// the adapter decides. The shell is consulted only when FromShell is set.
TEST_F(KitTest, StartGraphicsSettlesTheDisplayKind) {
    struct Case {
        const char* name;
        graph::Adapter adapter;
        uint8_t kindIn;
        bool fromShell;
        int shellByte2;  // -1: no shell behind vector 60h
        uint8_t shellFlags;
        uint8_t wantKind;
        uint8_t wantMouse;
    };
    // Worked row: "shell mode 2 beats /E" starts with DisplayEga on a VGA, finds 2 in the record
    // and must end as CGA with four colours. In "shell mouse off", flag value 4 in byte 6 turns
    // MousePresent back to 0 although a driver is installed.
    const Case cases[] = {
        {"VGA, no switch", graph::Adapter::Vga, DisplayDetect, false, -1, 0, DisplayEga, 1},
        {"EGA, no switch", graph::Adapter::Ega, DisplayDetect, false, -1, 0, DisplayEga, 1},
        {"MCGA, no switch", graph::Adapter::Mcga, DisplayDetect, false, -1, 0, DisplayCga, 1},
        {"/C on VGA", graph::Adapter::Vga, DisplayCga, false, -1, 0, DisplayCga, 1},
        {"/E on EGA", graph::Adapter::Ega, DisplayEga, false, -1, 0, DisplayEga, 1},
        {"shell mode 2 beats /E", graph::Adapter::Vga, DisplayEga, true, 0x02, 0, DisplayCga, 1},
        {"shell mode 1", graph::Adapter::Vga, DisplayDetect, true, 0x01, 0, DisplayCga, 1},
        {"shell mode 4 beats /C", graph::Adapter::Vga, DisplayCga, true, 0x04, 0, DisplayEga, 1},
        {"shell mode 0: switch", graph::Adapter::Vga, DisplayCga, true, 0x00, 0, DisplayCga, 1},
        {"shell mode 5: detect", graph::Adapter::Mcga, DisplayDetect, true, 0x05, 0, DisplayCga, 1},
        {"shell mode 15: detect", graph::Adapter::Vga, DisplayDetect, true, 0x0F, 0, DisplayEga, 1},
        {"shell mouse off", graph::Adapter::Vga, DisplayDetect, true, 0x03, 0x04, DisplayEga, 0},
        {"shell not asked without /TOVU", graph::Adapter::Vga, DisplayDetect, false, 0x02, 0x04,
         DisplayEga, 1},
        {"/TOVU without a shell", graph::Adapter::Vga, DisplayDetect, true, -1, 0, DisplayEga, 1},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once per test, so each row calls it again for a fresh machine.
        // It has to come before WithMouse and InstallShell, because it resets the machine they
        // install into.
        SetUp();
        // The driver is present in each row, so a MousePresent of 0 can only come from the shell's
        // flag.
        WithMouse(0, 0, 0);
        graph::SetAdapter(c.adapter);
        // A negative byte means no shell is planted. One row plants a shell but leaves FromShell
        // off, to show that its record is then ignored.
        if (c.shellByte2 >= 0) InstallShell(uint8_t(c.shellByte2), c.shellFlags);
        FromShell = c.fromShell;
        // StartGraphics writes the settled kind back through its argument, so it gets a copy that
        // can be compared afterwards.
        uint8_t kind = c.kindIn;
        StartGraphics(kind);
        EXPECT_EQ(kind, c.wantKind) << c.name;
        EXPECT_EQ(MousePresent, c.wantMouse) << c.name;
        EXPECT_TRUE(graph::GraphicsOn()) << c.name;
        EXPECT_EQ(graph::GetMaxColor(), c.wantKind == DisplayEga ? 15 : 3) << c.name;
        EXPECT_EQ(ColorScheme[RoleWhite], c.wantKind == DisplayEga ? 15 : 3) << c.name;
        EXPECT_EQ(graph::GetMaxX(), 319) << c.name;
    }
}

// Each row makes one step of the start-up fail and expects the same ending: one line of text on
// standard output, an exit request with code 1, and graphics still off.
TEST_F(KitTest, StartGraphicsFailuresPrintOneLineAndEndWithOne) {
    struct Case {
        const char* name;
        graph::Adapter adapter;
        uint8_t kind;
        // Stages the fault. A lambda without captures converts to this plain function pointer, and
        // rows that need no fault use an empty one.
        void (*stage)();
        const char* text;
    };
    const Case cases[] = {
        {"font", graph::Adapter::Vga, DisplayDetect, [] { graph::faults().fontRegister = true; },
         "Error loading/registering SMALL FONT driver: "},
        {"EGA driver", graph::Adapter::Vga, DisplayDetect,
         [] { graph::faults().egaRegister = true; },
         "Error loading/registering EGA graphics driver: "},
        {"CGA driver", graph::Adapter::Cga, DisplayDetect,
         [] { graph::faults().cgaRegister = true; },
         "Error loading/registering CGA graphics driver: "},
        {"/E on a CGA card", graph::Adapter::Cga, DisplayEga, [] {},
         "Graphics error encountered: "},
        {"no adapter: CGA kind, no mode", graph::Adapter::None, DisplayDetect, [] {},
         "Graphics error encountered: "},
        {"mode set fails", graph::Adapter::Vga, DisplayEga,
         [] { graph::faults().initGraph = true; }, "Graphics error encountered: "},
    };
    for (const Case& c : cases) {
        // SetUp comes first because it resets the graphics library; the adapter and the staged
        // fault are then applied to the fresh state.
        SetUp();
        graph::SetAdapter(c.adapter);
        c.stage();
        uint8_t kind = c.kind;
        // Only one capture of standard output can be open at a time, so each row must reach
        // GetCapturedStdout before the next one starts.
        testing::internal::CaptureStdout();
        // Stays -1 if StartGraphics returns normally, which makes the check for code 1 fail.
        int code = -1;
        try {
            StartGraphics(kind);
        } catch (const pc::ExitRequest& e) {
            // The exit arrives as an exception instead of ending the process, so the test can go
            // on to look at the output.
            code = e.code;
        }
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 1) << c.name;
        // With a start position of 0, rfind can only match at the very beginning, so this is a
        // test for the prefix.
        EXPECT_EQ(out.rfind(c.text, 0), 0u) << c.name << ": " << out;
        // The extra 1 stands for the newline; anything beyond it must be message text after the
        // prefix.
        EXPECT_GT(out.size(), std::strlen(c.text) + 1) << c.name << ": the library's text follows";
        // Finding "no error" here would mean that the failing result was lost before its message
        // was printed.
        EXPECT_EQ(out.find("no error"), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name;
        EXPECT_FALSE(graph::GraphicsOn()) << c.name;
    }
}

// The slots do not follow the image numbers straight through. Images 1 to 6 go to tiles 1 to 6,
// images 7 to 12 are the flames, so tile slots 7 to 14 take images 13 to 20, and 21 is the
// backdrop.
TEST_F(KitTest, SelectSpriteSetFillsTheSlots) {
    for (uint8_t kind : {DisplayEga, DisplayCga}) {
        SetUp();
        StartKind(kind);
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(TileImages[i], SpriteImage(kind, i)) << int(kind) << " tile " << i;
        for (int i = 7; i <= 14; ++i)
            EXPECT_EQ(TileImages[i], SpriteImage(kind, i + 6)) << int(kind) << " frame " << i;
        for (int k = 1; k <= 3; ++k) {
            // The first index picks the flame and the second its picture: flame 2 uses images 8
            // and 11.
            EXPECT_EQ(FlameImages[k][1], SpriteImage(kind, 6 + k));
            EXPECT_EQ(FlameImages[k][2], SpriteImage(kind, 9 + k));
        }
        EXPECT_EQ(BackgroundImage, SpriteImage(kind, 21));
        // The two sets must be different data; otherwise a slot filled from the wrong set would
        // pass unnoticed.
        EXPECT_NE(SpriteImage(DisplayEga, 1), SpriteImage(DisplayCga, 1));
    }
}

// The art must fit the layout the game draws into.
TEST_F(KitTest, ArtFitsTheLayout) {
    for (uint8_t kind : {DisplayEga, DisplayCga}) {
        SetUp();
        StartKind(kind);
        // Bits per pixel in the stored images: 4 for sixteen colours, 2 for four.
        int bits = kind == DisplayEga ? 4 : 2;
        for (int n = 1; n <= 21; ++n) {
            ImageData im = SpriteImage(kind, n);
            // The header holds width-1 and height-1 as words, low byte first. A width of 320 is
            // stored as 319, the bytes 63 and 1, and 63 + 256 + 1 gives 320 again.
            int w = (im[0] | im[1] << 8) + 1, h = (im[2] | im[3] << 8) + 1;
            EXPECT_EQ(w, n == 21 ? 320 : 11) << "image " << n;
            EXPECT_EQ(h, n == 21 ? 200 : 11) << "image " << n;
        }
        graph::PutImage(0, 0, BackgroundImage, graph::CopyPut);
        // Shaft and chimney are black, so XOR erasing works there.
        struct Area {
            const char* name;
            int x1, y1, x2, y2;
            int role;
        };
        // Corners are inclusive, and role -1 stands for the panel colour of the current kind. The
        // two shaft rectangles overlap in a cross, which leaves the four corner pixels of the
        // outline unchecked. Columns 111 to 209 and rows 31 to 184 hold 9 by 14 tiles of 11
        // pixels.
        const Area areas[] = {
            {"shaft", 111, 30, 209, 185, RoleBlack}, {"shaft sides", 110, 31, 210, 184, RoleBlack},
            {"chimney", 143, 0, 177, 30, RoleBlack}, {"next box", 265, 152, 288, 175, RoleBlack},
            {"flames field", 263, 54, 293, 64, -1},  {"level field", 263, 78, 293, 88, -1},
            {"score field", 258, 102, 298, 112, -1}, {"top score field", 263, 126, 293, 136, -1},
            {"sound mark", 65, 86, 68, 90, -1},
        };
        for (const Area& a : areas) {
            // The backdrop's panels are light grey on EGA but use the yellow role on CGA, so -1
            // has to be resolved for each kind.
            int role = a.role >= 0 ? a.role : (kind == DisplayEga ? RoleLightGrey : RoleYellow);
            for (int y = a.y1; y <= a.y2; ++y)
                for (int x = a.x1; x <= a.x2; ++x)
                    ASSERT_EQ(Px(x, y), Role(role))
                        << int(kind) << " " << a.name << " at " << x << "," << y;
        }
        // The left panel items are painted inside their targets: each row
        // carries ink (a label) on the item colour.
        for (int top : {71, 83, 95, 107, 119, 131}) {
            // The sample is 9 rows of 52 pixels, 468 in all. More than 40 must differ from the
            // item colour and more than 200 must match it, so neither an empty item nor a solid
            // block passes.
            int ink = 0, face = 0;
            for (int y = top + 1; y < top + 10; ++y)
                for (int x = 12; x < 64; ++x)
                    (Px(x, y) == Role(kind == DisplayEga ? RoleLightGrey : RoleYellow) ? face
                                                                                       : ink)++;
            EXPECT_GT(ink, 40) << int(kind) << " item at " << top;
            EXPECT_GT(face, 200) << int(kind) << " item at " << top;
        }
        // Frame tiles: the side towards the panel is the body colour.
        struct Side {
            int image, x1, y1, x2, y2;
        };
        // The rectangles are in tile coordinates. Image 14 is a top edge, so its lower rows 6 to
        // 10 face the panel; 16 is the right edge, 18 the bottom and 20 the left. A wrong colour
        // there would show as a seam against the panel body.
        const Side sides[] = {
            {14, 0, 6, 10, 10}, {16, 0, 0, 4, 10}, {18, 0, 0, 10, 4}, {20, 6, 0, 10, 10}};
        for (const Side& s : sides)
            for (int y = s.y1; y <= s.y2; ++y)
                for (int x = s.x1; x <= s.x2; ++x)
                    ASSERT_EQ(kittest::ImagePixel(SpriteImage(kind, s.image), bits, x, y),
                              Role(RoleLightMagenta))
                        << int(kind) << " frame image " << s.image << " at " << x << "," << y;
    }
}

// Pieces and flames are drawn with copy and erased with XOR on the black
// shaft; every tile must leave the shaft as it was.
TEST_F(KitTest, TilesEraseWithXorOnTheShaft) {
    for (uint8_t kind : {DisplayEga, DisplayCga}) {
        SetUp();
        StartKind(kind);
        graph::PutImage(0, 0, BackgroundImage, graph::CopyPut);
        // The reference is taken with the backdrop up and the shaft empty; each image must bring
        // the screen back to exactly this.
        auto before = Frame();
        // Only the six tiles and six flame pictures are tried; frame pieces and the backdrop are
        // left out.
        for (int n = 1; n <= 12; ++n) {
            // Spreads the images over the shaft's 11-pixel grid. Image 1 lands at (111,31) and
            // image 10 at (111,42), and none of them leaves the black area.
            int x = 111 + 11 * ((n - 1) % 9), y = 31 + 11 * (n / 9);
            graph::PutImage(int16_t(x), int16_t(y), SpriteImage(kind, n), graph::CopyPut);
            // Counts the non-black pixels of the 121. A blank image would pass the XOR check
            // trivially, so the tile must first be seen to show.
            int lit = 0;
            for (int j = 0; j < 11; ++j)
                for (int i = 0; i < 11; ++i) lit += Px(x + i, y + j) != 0;
            EXPECT_GT(lit, 20) << int(kind) << " image " << n << " shows on black";
            // After the copy each pixel equals the image's own value, and a value XORed with
            // itself is 0, which is black. On any other background colour the copy would already
            // have lost what was underneath.
            graph::PutImage(int16_t(x), int16_t(y), SpriteImage(kind, n), graph::XorPut);
            // Comparing the whole frame also catches pixels drawn outside the tile.
            ASSERT_EQ(Frame(), before) << int(kind) << " image " << n;
        }
    }
}

}  // namespace
