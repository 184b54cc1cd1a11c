#pragma once

// Removes pictures to the desktop's trash where that file system has one, so a mistaken
// deletion can be taken back; deletes for good where it has none.

#include "library/picture_deletion.h"

namespace lumo {

class TrashFileRemover : public FileRemover {
public:
    // The home trash serves the file system of the home folder; another file system has a
    // trash when its top folder holds a usable ".Trash" or the user's ".Trash-<uid>". None is
    // created there: a drive without one gets plain deletion, as the question then says.
    bool UsesTrash(const std::string& path) const override;
    bool Remove(const std::string& path) override;
};

}  // namespace lumo
