#pragma once

namespace orv {

// The retouch tools: lighten, darken, blur, sharpen, heal and smudge. The first five have
// a GPU effect; smudge is painted on the CPU.
enum class RitoccoStrumento { schiarisci, scurisci, sfoca, nitidezza, correttore, sfumino };

}  // namespace orv
