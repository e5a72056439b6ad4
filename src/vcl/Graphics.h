// The component library's graphics classes in one include: colours, fonts, pens, brushes, canvases, pictures.
#pragma once

#include "vcl/Bitmap.h"
#include "vcl/Brush.h"
#include "vcl/Canvas.h"
#include "vcl/Color.h"
#include "vcl/Font.h"
#include "vcl/Graphic.h"
#include "vcl/Icon.h"
#include "vcl/Metafile.h"
#include "vcl/Pen.h"
#include "vcl/Picture.h"
