#pragma once

// Reading a picture into a merge channel. The files are untrusted: the decoders bound every
// size before they allocate and report damage as an error; the picture is then made BGR24
// (grey pictures spread to three equal components).

#include <string>

#include "document/picture_record.h"
#include "imaging/image.h"

namespace lumo {

struct MergeSource {
    Image image;           // BGR24; null on failure
    std::string error;     // what went wrong, for the user; empty on success
    PictureRecord record;  // what the file says about the picture
    bool ok() const { return !image.isNull(); }
};

MergeSource loadMergeSource(const std::string& path);
// A picture in memory as a channel's source (its own copy, as 24 bits).
MergeSource mergeSourceOf(const Image& picture);

}  // namespace lumo
