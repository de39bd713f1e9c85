#pragma once

// Checks a JSON text and hands out its string values without building a document or
// converting a single number: a bundle's manifest runs to hundreds of megabytes of stroke
// samples, and only its texts name the files it holds.

#include <functional>
#include <string_view>

namespace orv {

// True when `text` is exactly one valid JSON value (surrounding white space allowed), as the
// strict parser of json.h would accept it. Every string value (object keys excepted) is
// passed to `visit`, decoded, in the order of the text; on a false answer `visit` may have
// seen some of them. A null `visit` only checks the text.
bool scanJsonText(std::string_view text, const std::function<void(std::string_view)>& visit = {});

}  // namespace orv
