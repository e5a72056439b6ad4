// The FreeType and fontconfig calls of the font engine, loaded when the first text is drawn.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include "win/LazyLibrary.h"

namespace {
// Ties each FreeType and fontconfig function listed below to one of two library objects, so that
// the font engine can call it under its usual name. The objects come first because every
// LUMORA_LAZY_CALL line names the one its function belongs to. They sit in an unnamed namespace,
// which keeps such general names as freetype from clashing with other source files. A further
// function that the engine is to reach in this way needs its own line here, with the signature its
// header declares.
win::LazyLibrary freetype("libfreetype.so.6");
// The number at the end of each name is the library's binary interface version. It has to fit the
// headers included above, since the engine also reads FreeType's structures directly, as RenderRun
// does with the glyph slot's bitmap. The plain .so name would be a poor choice, because on Linux
// it usually comes with the development packages alone.
win::LazyLibrary fontconfig("libfontconfig.so.1");
}  // namespace

// The arguments are the library object, the result type, the function's name, its parameters and
// the same parameters' names for passing on. Both lists are in parentheses so that their commas do
// not split them into more macro arguments. The names in the last list must keep the order of the
// parameters; a function without any has (void) and ().
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Init_FreeType, (FT_Library * library), (library))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Done_FreeType, (FT_Library library), (library))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_New_Face, (FT_Library library, const char* path, FT_Long index, FT_Face* face),
                 (library, path, index, face))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_New_Memory_Face,
                 (FT_Library library, const FT_Byte* base, FT_Long size, FT_Long index, FT_Face* face),
                 (library, base, size, index, face))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Done_Face, (FT_Face face), (face))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_New_Size, (FT_Face face, FT_Size* size), (face, size))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Done_Size, (FT_Size size), (size))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Activate_Size, (FT_Size size), (size))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Set_Pixel_Sizes, (FT_Face face, FT_UInt width, FT_UInt height),
                 (face, width, height))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Select_Charmap, (FT_Face face, FT_Encoding encoding), (face, encoding))
LUMORA_LAZY_CALL(freetype, FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong code), (face, code))
LUMORA_LAZY_CALL(freetype, void*, FT_Get_Sfnt_Table, (FT_Face face, FT_Sfnt_Tag tag), (face, tag))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt glyph, FT_Int32 flags), (face, glyph, flags))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Render_Glyph, (FT_GlyphSlot slot, FT_Render_Mode mode), (slot, mode))
LUMORA_LAZY_CALL(freetype, FT_Error, FT_Outline_EmboldenXY, (FT_Outline * outline, FT_Pos x, FT_Pos y), (outline, x, y))
LUMORA_LAZY_CALL(freetype, void, FT_Outline_Get_CBox, (const FT_Outline* outline, FT_BBox* box), (outline, box))
LUMORA_LAZY_CALL(freetype, void, FT_Outline_Transform, (const FT_Outline* outline, const FT_Matrix* matrix),
                 (outline, matrix))

LUMORA_LAZY_CALL(fontconfig, FcBool, FcInit, (void), ())
LUMORA_LAZY_CALL(fontconfig, void, FcFini, (void), ())
LUMORA_LAZY_CALL(fontconfig, FcConfig*, FcConfigGetCurrent, (void), ())
LUMORA_LAZY_CALL(fontconfig, FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* p, FcMatchKind kind),
                 (config, p, kind))
LUMORA_LAZY_CALL(fontconfig, void, FcDefaultSubstitute, (FcPattern * p), (p))
LUMORA_LAZY_CALL(fontconfig, FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* p, FcResult* result),
                 (config, p, result))
LUMORA_LAZY_CALL(fontconfig, FcPattern*, FcPatternCreate, (void), ())
LUMORA_LAZY_CALL(fontconfig, void, FcPatternDestroy, (FcPattern * p), (p))
LUMORA_LAZY_CALL(fontconfig, FcBool, FcPatternAddBool, (FcPattern * p, const char* object, FcBool b), (p, object, b))
LUMORA_LAZY_CALL(fontconfig, FcBool, FcPatternAddInteger, (FcPattern * p, const char* object, int i), (p, object, i))
LUMORA_LAZY_CALL(fontconfig, FcBool, FcPatternAddString, (FcPattern * p, const char* object, const FcChar8* s),
                 (p, object, s))
LUMORA_LAZY_CALL(fontconfig, FcResult, FcPatternGetBool, (const FcPattern* p, const char* object, int n, FcBool* b),
                 (p, object, n, b))
LUMORA_LAZY_CALL(fontconfig, FcResult, FcPatternGetInteger, (const FcPattern* p, const char* object, int n, int* i),
                 (p, object, n, i))
LUMORA_LAZY_CALL(fontconfig, FcResult, FcPatternGetMatrix,
                 (const FcPattern* p, const char* object, int n, FcMatrix** m), (p, object, n, m))
LUMORA_LAZY_CALL(fontconfig, FcResult, FcPatternGetString, (const FcPattern* p, const char* object, int n, FcChar8** s),
                 (p, object, n, s))
