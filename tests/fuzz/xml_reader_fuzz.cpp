// libFuzzer target: the task tables' XML reader. Any bytes give a tree without reading past
// them, and the path lookups over that tree answer something or none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Debug.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Debug::SetEnabled(false);
    // Exactly the input's bytes, so a look-ahead past the end is a sanitizer error.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const XMLNode root = XMLParser().Parse(text);
    if (const XMLNodeList* rows = root.GetNodeList("Root>0>Row"))
        for (const auto& row : *rows) {
            (void)Common_Expand::getVal(*row, "ID>0>_text", 0);
            (void)Common_Expand::getVal(*row, "Rate>0>_text", 0.0f);
            (void)row->GetValue("_text");
        }
    // The input's first line as a path.
    const std::string_view path = std::string_view(text).substr(0, text.find('\n'));
    (void)root.GetObject(path);
    return 0;
}
