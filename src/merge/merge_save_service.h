#pragma once

// What the program does for the merge dialog's Save and Save As: the generated name, the name
// the user chooses, and the save itself, which makes the composite the current picture and
// writes it through the program's save operation. The main frame implements it; tests fill it
// with a plain save. Every call is made on the UI thread.

#include <functional>
#include <string>

#include "document/picture_record.h"
#include "imaging/image.h"

namespace lumo {

class MergeSaveService {
public:
    // The end of a save: true only when the file was written. Called exactly once on the UI
    // thread, at once with false when the save could not start.
    using SaveDone = std::function<void(bool saved)>;

    virtual ~MergeSaveService() = default;

    // The next generated file name for saving (it also becomes the save path and sets the save
    // format); empty when no name could be made.
    virtual std::string NextSaveName() = 0;
    // Asks the user for a file name to save under; empty after Cancel. Saves nothing.
    virtual std::string ChooseSaveName(const std::string& current) = 0;
    // Makes `composite` the current picture, opened from `path` with `record`, and saves it
    // there. Errors are reported by the save operation.
    virtual void SaveComposite(const Image& composite, const std::string& path,
                               const PictureRecord& record, SaveDone done) = 0;
};

}  // namespace lumo
