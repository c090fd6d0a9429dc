// Pixel arrays of the pictures, one character per pixel; '.' is transparent.
// The palette below gives each letter its colour.
#include "platform/ui/pictures.h"

#include <cstring>
#include <map>
#include <vector>

namespace ui::pictures {
namespace {

// Turns one letter of the art into its colour. No letter may be given the colour of kMaskColor,
// because MakeIcon recognises transparent pixels by that value alone and would cut holes in the
// picture.
COLORREF Colour(char c) {
  switch (c) {
    case 'K': return RGB(0x00, 0x00, 0x00);
    case 'D': return RGB(0x70, 0x70, 0x70);
    case 'd': return RGB(0xA8, 0xA8, 0xA8);
    case 'W': return RGB(0xFF, 0xFF, 0xFF);
    case 'L': return RGB(0xE8, 0xE8, 0xE8);
    case 'O': return RGB(0x8C, 0x64, 0x00);  // folder outline
    case 'Y': return RGB(0xFF, 0xD8, 0x50);  // folder face
    case 'y': return RGB(0xE8, 0xB0, 0x20);  // folder shade
    case 'H': return RGB(0xFF, 0xF2, 0xB8);  // folder highlight
    case 'N': return RGB(0x10, 0x30, 0x80);  // blue outline
    case 'B': return RGB(0x30, 0x68, 0xD8);  // blue face
    case 'b': return RGB(0x88, 0xB8, 0xF8);  // blue highlight
    case 'n': return RGB(0x20, 0x48, 0xA8);  // blue shade
    case 'R': return RGB(0xB0, 0x20, 0x18);  // red
    case 'r': return RGB(0xE8, 0x60, 0x48);
    case 'G': return RGB(0x18, 0x80, 0x30);  // green
    case 'g': return RGB(0x60, 0xC8, 0x60);
    case 'P': return RGB(0xF0, 0xB8, 0x00);  // pencil body
    case 'p': return RGB(0xF8, 0xDC, 0xA0);  // sharpened wood
    case 'E': return RGB(0xF0, 0x88, 0x98);  // eraser
    case 'S': return RGB(0x90, 0x90, 0xA0);  // ferrule
    case 'C': return RGB(0x58, 0x78, 0xC0);  // text lines
    case 'T': return RGB(0x20, 0x20, 0x20);  // lead
    // This covers '.' and also any letter without a case, so a mistyped letter shows up as a
    // transparent pixel and not as an error.
    default: return kMaskColor;
  }
}

// --- 16 x 16 catalogue pictures ---

const char* const kFolderClosed[16] = {
    "................",
    "................",
    "..OOOOO.........",
    ".OHHHHHO........",
    "OHYYYYYHOOOOOOO.",
    "OHHHHHHHHHHHHHHO",
    "OHYYYYYYYYYYYYyO",
    "OHYYYYYYYYYYYYyO",
    "OHYYYYYYYYYYYYyO",
    "OHYYYYYYYYYYYYyO",
    "OHYYYYYYYYYYYYyO",
    "OHYYYYYYYYYYYYyO",
    "OyyyyyyyyyyyyyyO",
    ".OOOOOOOOOOOOOO.",
    "................",
    "................",
};

// The back leaf is drawn in the shade letter y and the front leaf in the face letter Y, which sets
// the two apart.
const char* const kFolderOpen[16] = {
    "................",
    "................",
    ".OOOOO..........",
    "OHHHHHO.........",
    "OHyyyyHOOOOOOO..",
    "OHyyyyyyyyyyyO..",
    "OHyyyyyyyyyyyO..",
    "OHyyOOOOOOOOOOOO",
    "OHyOHHHHHHHHHHHO",
    "OHOHYYYYYYYYYYO.",
    "OOHYYYYYYYYYYYO.",
    "OOHYYYYYYYYYYO..",
    "OHYYYYYYYYYYYO..",
    "OOOOOOOOOOOOO...",
    "................",
    "................",
};

// The columns b and n at the left form the spine, the W frame with its C line is the label, and
// the W and L rows at the bottom are the page edges.
const char* const kBookClosed[16] = {
    "................",
    "...NNNNNNNNNNN..",
    "..NbBBBBBBBBBBN.",
    ".NbnBBBBBBBBBBN.",
    ".NbnBBWWWWWWBBN.",
    ".NbnBBWCCCCWBBN.",
    ".NbnBBWWWWWWBBN.",
    ".NbnBBBBBBBBBBN.",
    ".NbnBBBBBBBBBBN.",
    ".NbnBBBBBBBBBBN.",
    ".NbnBBBBBBBBBBN.",
    ".NbnBBBBBBBBBBN.",
    ".NbnNNNNNNNNNNNN",
    ".NbNWWWWWWWWWWWN",
    ".NNLLLLLLLLLLLN.",
    "..NNNNNNNNNNNN..",
};

// The N column in the middle divides the two pages, and the B pixels along the bottom are the
// cover showing beneath them.
const char* const kBookOpen[16] = {
    "................",
    "................",
    "................",
    ".NNN........NNN.",
    "NWWWNNN..NNNWWWN",
    "NWCCWWWNNWWWCCWN",
    "NWWWCCWWNWCCWWWN",
    "NWCCWWCWNWWCCCWN",
    "NWWWCCWWNWCCWWWN",
    "NWCCWWWWNWWWCCWN",
    "NWWWCCWWNWCCWWWN",
    "NWWWWWNNNNNWWWWN",
    "NNNNNNBBNBBNNNNN",
    ".NBBBBBBNBBBBBN.",
    "..NNNNNNNNNNNN..",
    "................",
};

// The outline and the folded corner are those of kBlankPage; the rows of C are what tells the two
// apart, so a change to the outline belongs in both.
const char* const kPageLines[16] = {
    "..DDDDDDDDD.....",
    "..DWWWWWWWDD....",
    "..DWWWWWWWDWD...",
    "..DWCCCCWWDDDD..",
    "..DWWWWWWWWWWD..",
    "..DWCCCCCCCCWD..",
    "..DWWWWWWWWWWD..",
    "..DWCCCCCCCCWD..",
    "..DWWWWWWWWWWD..",
    "..DWCCCCCCCCWD..",
    "..DWWWWWWWWWWD..",
    "..DWCCCCCCWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DDDDDDDDDDDD..",
    "................",
};

// The shape of kFolderClosed with its letters exchanged: O became N, H became b, Y became B and y
// became n. A change to one shape has to be repeated in the other to keep them alike.
const char* const kBlueFolder[16] = {
    "................",
    "................",
    "..NNNNN.........",
    ".NbbbbbN........",
    "NbBBBBBbNNNNNNN.",
    "NbbbbbbbbbbbbbbN",
    "NbBBBBBBBBBBBBnN",
    "NbBBBBBBBBBBBBnN",
    "NbBBBBBBBBBBBBnN",
    "NbBBBBBBBBBBBBnN",
    "NbBBBBBBBBBBBBnN",
    "NbBBBBBBBBBBBBnN",
    "NnnnnnnnnnnnnnnN",
    ".NNNNNNNNNNNNNN.",
    "................",
    "................",
};

// kBlueFolder with a pencil drawn into its first ten rows. The pencil is part of the art and is
// not laid on by Overlay, so a change to the folder must be repeated here.
const char* const kBlueFolderPencil[16] = {
    "............KE..",
    "...........KSEK.",
    "..NNNNN...KPSK..",
    ".NbbbbbN.KPPK...",
    "NbBBBBBbKPPKNNN.",
    "NbbbbbbKPPKbbbbN",
    "NbBBBBKPPKBBBBnN",
    "NbBBBKPPKBBBBBnN",
    "NbBBBKpKBBBBBBnN",
    "NbBBBTKBBBBBBBnN",
    "NbBBBBBBBBBBBBnN",
    "NbBBBBBBBBBBBBnN",
    "NnnnnnnnnnnnnnnN",
    ".NNNNNNNNNNNNNN.",
    "................",
    "................",
};

// The W pixels are real white and stay opaque; just the '.' pixels around the sheet become the
// mask colour.
const char* const kBlankPage[16] = {
    "..DDDDDDDDD.....",
    "..DWWWWWWWDD....",
    "..DWWWWWWWDWD...",
    "..DWWWWWWWDDDD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DDDDDDDDDDDD..",
    "................",
};

// kBlankPage with the pencil at the same pixels as in kBlueFolderPencil: in both, the tip T stands
// in the tenth row, sixth column.
const char* const kPagePencil[16] = {
    "..DDDDDDDDD.KE..",
    "..DWWWWWWWDKSEK.",
    "..DWWWWWWWKPSK..",
    "..DWWWWWWKPPK...",
    "..DWWWWWKPPKWD..",
    "..DWWWWKPPKWWD..",
    "..DWWWKPPKWWWD..",
    "..DWWKPPKWWWWD..",
    "..DWWKpKWWWWWD..",
    "..DWWTKWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DWWWWWWWWWWD..",
    "..DDDDDDDDDDDD..",
    "................",
};

// The window icon: an open book with a quill.
const char* const kWindowIcon[16] = {
    "............KE..",
    "...........KSEK.",
    "..........KPSK..",
    ".........KPPK...",
    "........KPPK....",
    ".NNN...KPPK.NNN.",
    "NWWWNNKPPKNNWWWN",
    "NWCCWWKpKWWWCCWN",
    "NWWWCCTKNWCCWWWN",
    "NWCCWWCWNWWCCCWN",
    "NWWWCCWWNWCCWWWN",
    "NWCCWWWWNWWWCCWN",
    "NWWWWWNNNNNWWWWN",
    "NNNNNNRRNRRNNNNN",
    ".NRRRRRRNRRRRRN.",
    "..NNNNNNNNNNNN..",
};

// The help button: a white question mark on a blue disc.
const char* const kHelpIcon[16] = {
    ".....NNNNNN.....",
    "...NNBBBBBBNN...",
    "..NBBBBBBBBBBN..",
    ".NBBBBWWWWBBBBN.",
    ".NBBBWWnnWWBBBN.",
    "NBBBBWWBBWWBBBBN",
    "NBBBBBBBBWWBBBBN",
    "NBBBBBBBWWnBBBBN",
    "NBBBBBBWWnBBBBBN",
    "NBBBBBBWWBBBBBBN",
    "NBBBBBBnnBBBBBBN",
    ".NBBBBBWWBBBBBN.",
    ".NBBBBBWWBBBBBN.",
    "..NBBBBBBBBBBN..",
    "...NNBBBBBBNN...",
    ".....NNNNNN.....",
};

// --- 32 x 32 button pictures: a base picture and a small badge ---

const char* const kBigFolder[32] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "...OOOOOOOOO....................",
    "..OHHHHHHHHHO...................",
    ".OHYYYYYYYYYHO..................",
    "OHYYYYYYYYYYYHOOOOOOOOOOOOOOO...",
    "OHHHHHHHHHHHHHHHHHHHHHHHHHHHHO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OHYYYYYYYYYYYYYYYYYYYYYYYYYYyO..",
    "OyyyyyyyyyyyyyyyyyyyyyyyyyyyyO..",
    ".OOOOOOOOOOOOOOOOOOOOOOOOOOOO...",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// The sheet fills columns 4 to 25 and rows 1 to 28, counted from 0. A badge placed by ButtonIcon
// covers its lower right part, including the ends of the last text lines.
const char* const kBigPage[32] = {
    "................................",
    "....DDDDDDDDDDDDDDDDD...........",
    "....DWWWWWWWWWWWWWWWDD..........",
    "....DWWWWWWWWWWWWWWWDWD.........",
    "....DWWWWWWWWWWWWWWWDWWD........",
    "....DWWWWWWWWWWWWWWWDWWWD.......",
    "....DWWCCCCCCCCCWWWWDDDDDD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWCCCCCCCCCCCCCCCCWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWCCCCCCCCCCCCCCCCWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWCCCCCCCCCCCCCCCCWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWCCCCCCCCCCCCCCCCWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWCCCCCCCCCCCCCCCCWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWCCCCCCCCCCCCCCCCWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWCCCCCCCCCCCCWWWWWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DWWWWWWWWWWWWWWWWWWWWD......",
    "....DDDDDDDDDDDDDDDDDDDDDD......",
    "................................",
    "................................",
    "................................",
};

// The handle runs into the lower right corner, where the other button pictures have their badge;
// ButtonIcon gives this picture none.
const char* const kBigMagnifier[32] = {
    "................................",
    "................................",
    "................................",
    "........DDDDDDD.................",
    "......DDbbbbbbbDD...............",
    ".....DbbWWbbbbbbbD..............",
    "....DbWWWbbbbbbbbbD.............",
    "...DbWWbbbbbbbbbbbbD............",
    "...DbWbbbbbbbbbbbbbD............",
    "..DbWbbbbbbbbbbbbbbbD...........",
    "..DbbbbbbbbbbbbbbbbbD...........",
    "..DbbbbbbbbbbbbbbbbbD...........",
    "..DbbbbbbbbbbbbbbbbbD...........",
    "..DbbbbbbbbbbbbbbbbbD...........",
    "..DbbbbbbbbbbbbbbbbbD...........",
    "...DbbbbbbbbbbbbbbbD............",
    "...DbbbbbbbbbbbbbbbD............",
    "....DbbbbbbbbbbbbbD.............",
    ".....DbbbbbbbbbbbDDK............",
    "......DDbbbbbbbDDKKKK...........",
    "........DDDDDDD..KKKKK..........",
    "..................KKKRRR........",
    "...................KRRRRR.......",
    "....................RRRRRR......",
    ".....................RRRRRR.....",
    "......................RRRRRR....",
    ".......................RRRRRR...",
    "........................RRRRR...",
    ".........................RRR....",
    "................................",
    "................................",
    "................................",
};

// Badges, 14 x 14, laid over the lower right corner of a 32 x 32 base.
const char* const kBadgePlus[14] = {
    "....GGGGGG....",
    "..GGggggggGG..",
    ".GggggWWggggG.",
    ".GggggWWggggG.",
    "GgggggWWgggggG",
    "GgggggWWgggggG",
    "GgWWWWWWWWWWgG",
    "GgWWWWWWWWWWgG",
    "GgggggWWgggggG",
    "GgggggWWgggggG",
    ".GggggWWggggG.",
    ".GggggWWggggG.",
    "..GGggggggGG..",
    "....GGGGGG....",
};

// The '.' pixels on both sides of the pencil let the base show through, so just the slanting shaft
// covers the picture below.
const char* const kBadgePencil[14] = {
    "...........KE.",
    "..........KSEK",
    ".........KSSK.",
    "........KPPK..",
    ".......KPPK...",
    "......KPPK....",
    ".....KPPK.....",
    "....KPPK......",
    "...KPPK.......",
    "..KPPK........",
    ".KppK.........",
    ".KpK..........",
    "KTK...........",
    "KK............",
};

// The disc has the outline of kBadgePlus in red, and its corners are '.' so that the base stays
// visible around it.
const char* const kBadgeCross[14] = {
    "....RRRRRR....",
    "..RRrrrrrrRR..",
    ".RrrrrrrrrrrR.",
    ".RrWWrrrrWWrR.",
    "RrrrWWrrWWrrrR",
    "RrrrrWWWWrrrrR",
    "RrrrrrWWrrrrrR",
    "RrrrrWWWWrrrrR",
    "RrrrWWrrWWrrrR",
    "RrrWWrrrrWWrrR",
    ".RrrrrrrrrrrR.",
    ".RrrrrrrrrrrR.",
    "..RRrrrrrrRR..",
    "....RRRRRR....",
};

// Pixels as top-down rows of COLORREFs.
using Pixels = std::vector<COLORREF>;

// Turns art into size * size colours, where pixel (x, y) is at y * size + x. For kFolderClosed, x
// = 3 and y = 2 is an 'O' and goes to index 35. The array starts out as mask colour and a row is
// read up to its terminator, so a short row is transparent at its end. The number of rows is not
// checked: rows must hold at least size strings.
Pixels FromArt(const char* const* rows, int size) {
  Pixels p(static_cast<size_t>(size) * size, kMaskColor);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size && rows[y][x]; ++x) p[y * size + x] = Colour(rows[y][x]);
  }
  return p;
}

// Draws a badge of badge * badge pixels into base with its top left corner at (left, top). There
// is no clipping, so left + badge and top + badge must not exceed size; a larger left would run on
// into the next row.
void Overlay(Pixels& base, int size, const char* const* rows, int badge, int left, int top) {
  for (int y = 0; y < badge; ++y) {
    for (int x = 0; x < badge && rows[y][x]; ++x) {
      // A '.' has to be skipped and not copied: Colour would give kMaskColor for it, and the badge
      // would cut a transparent square out of the base.
      if (rows[y][x] != '.') base[(top + y) * size + left + x] = Colour(rows[y][x]);
    }
  }
}

// Makes a 32-bit bitmap that the caller has to delete, or returns null when Windows cannot create
// it. The negative height puts the first row at the start of the memory, as in Pixels, and 4 bytes
// to the pixel leave no padding between rows, so index i means the same pixel in p and in out.
HBITMAP MakeBitmap(const Pixels& p, int size) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = size;
  bi.bmiHeader.biHeight = -size;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = GetDC(nullptr);
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, dc);
  // This has to come before the copy, as there are no pixels to write to when the creation fails.
  if (!bmp) return nullptr;
  auto* out = static_cast<DWORD*>(bits);
  for (size_t i = 0; i < p.size(); ++i) {
    COLORREF c = p[i];
    // A COLORREF holds red in its lowest byte, a DIB pixel holds blue there, so the two change
    // places. The 'Y' colour RGB(FF, D8, 50) is 0x0050D8FF as a COLORREF and is written as
    // 0x00FFD850.
    out[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  return bmp;
}

// Icons carry their transparency in a separate mask, so the mask colour of p is translated into
// mask bits here. The caller owns the icon; the functions below keep theirs for the life of the
// process.
HICON MakeIcon(const Pixels& p, int size) {
  // Colour bitmap with black where transparent, and a monochrome mask.
  Pixels colour = p;
  // CreateBitmap expects each mask row to fill whole 16-bit words. A size of 16 gives 31 / 16 * 2
  // = 2 bytes a row, and 32 gives 47 / 16 * 2 = 4.
  std::vector<BYTE> mask(static_cast<size_t>((size + 15) / 16 * 2) * size, 0);
  int stride = (size + 15) / 16 * 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // A set mask bit keeps the screen pixel and the colour is then combined with it by XOR, so
      // the colour must be black there or the background would come out changed.
      if (p[y * size + x] == kMaskColor) {
        colour[y * size + x] = RGB(0, 0, 0);
        // The leftmost pixel is the highest bit of its byte: x = 10 lies in byte 1 of the row, as
        // bit 0x80 >> 2 = 0x20.
        mask[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      }
    }
  }
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = MakeBitmap(colour, size);
  info.hbmMask = CreateBitmap(size, size, 1, 1, mask.data());
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect makes its own copies of both bitmaps, so they are deleted here whether or
  // not the icon was made.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

}  // namespace

// The background stays in kMaskColor as an ordinary colour, and making it transparent is left to
// the caller, who also owns the bitmap. A number without a case gives null. A new picture needs a
// case here and a higher kCatalogueCount.
HBITMAP CatalogueBitmap(int number) {
  const char* const* art = nullptr;
  switch (number) {
    case 1: case 3: art = kFolderOpen; break;
    case 2: case 4: art = kFolderClosed; break;
    case 5: art = kBookOpen; break;
    case 6: art = kBookClosed; break;
    case 7: art = kPageLines; break;
    case 8: art = kBlueFolder; break;
    case 9: art = kBlueFolderPencil; break;
    case 10: art = kBlankPage; break;
    case 11: art = kPagePencil; break;
    default: return nullptr;
  }
  return MakeBitmap(FromArt(art, 16), 16);
}

HICON WindowIcon() {
  // Made at the first call and shared by later ones, so callers must not destroy it. The result is
  // kept even if it is null; a failure is not tried again.
  static HICON icon = MakeIcon(FromArt(kWindowIcon, 16), 16);
  return icon;
}

// Shares one handle in the same way as WindowIcon, so a window that shows it must leave it alone
// when it closes.
HICON HelpIcon() {
  static HICON icon = MakeIcon(FromArt(kHelpIcon, 16), 16);
  return icon;
}

// Builds a picture at its first request, from a base, a badge if it has one and MakeIcon, and
// afterwards returns the handle kept in made. The handles are shared and must not be destroyed by
// callers. The map has no lock, so calls have to come from one thread at a time.
HICON ButtonIcon(ButtonPicture which) {
  static std::map<ButtonPicture, HICON> made;
  auto it = made.find(which);
  if (it != made.end()) return it->second;
  Pixels p;
  switch (which) {
    case ButtonPicture::kSearch: p = FromArt(kBigMagnifier, 32); break;
    case ButtonPicture::kAddFolder:
    case ButtonPicture::kEditFolder:
    case ButtonPicture::kDeleteFolder: p = FromArt(kBigFolder, 32); break;
    // The page buttons arrive here. A new ButtonPicture value would also get the page, without a
    // badge, until it has its own cases in both switches.
    default: p = FromArt(kBigPage, 32); break;
  }
  // Stays null for kSearch, which is then drawn without a badge.
  const char* const* badge = nullptr;
  switch (which) {
    case ButtonPicture::kAddFolder: case ButtonPicture::kAddPage: badge = kBadgePlus; break;
    case ButtonPicture::kEditFolder: case ButtonPicture::kEditPage: badge = kBadgePencil; break;
    case ButtonPicture::kDeleteFolder: case ButtonPicture::kDeletePage: badge = kBadgeCross; break;
    default: break;
  }
  // The 14-pixel badge covers columns 17 to 30 and rows 16 to 29, which keeps it inside the 32 x
  // 32 square as Overlay requires. It reaches past the edge of the folder and of the page, so its
  // outline stands partly on the transparent background.
  if (badge) Overlay(p, 32, badge, 14, 17, 16);
  HICON icon = MakeIcon(p, 32);
  made.emplace(which, icon);
  return icon;
}

}  // namespace ui::pictures
