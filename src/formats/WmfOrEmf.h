// Reading of a metafile of either kind, told apart by content rather than extension.
#pragma once

#include <memory>

#include "win/gdi/Metafile.h"

namespace formats {

// A placeable key makes it a Windows metafile, an EMR_HEADER with the " EMF"
// signature an enhanced one; anything else is "Metafile is not valid". The
// refusals are those of ReadWmf and ReadEmf.
std::shared_ptr<const gdi::Metafile> ReadMetafile(int fd);

}  // namespace formats
