// The pictures of the browser windows, drawn by us as small pixel arrays:
// the 11 pictures of the catalogue image list, the window icon, the help
// button's question mark and the 32 x 32 pictures of the search and edit
// buttons. Handles are made once per process and never freed.
#pragma once

#include <windows.h>

namespace ui::pictures {

// The mask colour of the catalogue pictures (&HC0C0C0).
inline constexpr COLORREF kMaskColor = RGB(0xC0, 0xC0, 0xC0);

// Catalogue picture `number` (1..11) as a 16 x 16 bitmap whose background is
// kMaskColor; a fresh bitmap for each call (ImageList_AddMasked changes it).
//   1 open yellow folder    2 closed yellow folder   3 = 1   4 = 2
//   5 open book             6 closed book            7 page with lines
//   8 blue folder           9 blue folder with a pencil
//   10 blank page           11 page with a pencil
HBITMAP CatalogueBitmap(int number);
inline constexpr int kCatalogueCount = 11;

HICON WindowIcon();    // 16 x 16
HICON HelpIcon();      // 16 x 16 question mark

enum class ButtonPicture { kSearch, kAddFolder, kEditFolder, kDeleteFolder, kAddPage, kEditPage, kDeletePage };
HICON ButtonIcon(ButtonPicture which);  // 32 x 32

}  // namespace ui::pictures
