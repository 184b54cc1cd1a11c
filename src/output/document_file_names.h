#pragma once

// The document's generated names: the next name of the template (captures, Save of a captured
// picture) and the time-stamped name of time-lapse shots. Both become the document's save path,
// set its save format and quality, and remember the name without extension as the last base
// name (m_SaveName).

#include <string>

#include "output/create_file_name.h"

namespace lumo {

class CKroDoc;

// The template settings as the document holds them (an empty folder is the default folder).
FileNameSettings fileNameSettingsOf(const CKroDoc& document);

// The new save path; "" when no name could be made (the save path is then left alone).
std::string CreateNextFileName(CKroDoc& document, ExistingFiles existing,
                               const CKroCreateFileName& names = CKroCreateFileName());
std::string CreateTimeStampedFileName(CKroDoc& document,
                                      const CKroCreateFileName& names = CKroCreateFileName());
// The name CreateTimeStampedFileName would make now, without making it (the stamp is the time of
// each shot).
std::string PeekTimeStampedFileName(const CKroDoc& document,
                                    const CKroCreateFileName& names = CKroCreateFileName());

// Recomputes the document's image and thumbnail folders from the template.
void UpdateImageFolders(CKroDoc& document, const CKroCreateFileName& names = CKroCreateFileName());

}  // namespace lumo
