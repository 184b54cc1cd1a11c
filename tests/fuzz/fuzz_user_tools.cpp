/*
 * Parses arbitrary text into a user tool list of at most kMaxTools tools, prepares each tool for a
 * path containing a space, then reparses the list's serialized text.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/user_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const lumo::UserToolList list = lumo::UserToolList::parse(text);
    if (list.tools().size() > lumo::UserToolList::kMaxTools) {
        __builtin_trap();
    }
    for (const lumo::UserTool& tool : list.tools()) {
        lumo::prepareInvocation(tool, "/p/a b.jpg", "/p");
    }
    lumo::UserToolList::parse(list.serialize());
    return 0;
}
