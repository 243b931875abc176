#pragma once
// How deep outside JSON may nest. nlohmann's parser keeps its own stack, but
// what walks a parsed value afterwards (writing it back as text, copying it,
// building objects from it) recurses once per level: text nested 50,000 deep
// (300 KB) would overflow the thread's stack. Readers of outside data check
// the depth first, before anything walks the value.
#include <cstddef>
#include <string>

namespace engine {

// Remote values, stored records and settings files: far more than any of them needs.
inline constexpr std::size_t kMaxDataDepth = 64;
// Templates and other packaged resources: objects, their children, components and their fields.
inline constexpr std::size_t kMaxTemplateDepth = 256;

// True when the arrays and objects of `text` nest at most `maxDepth` deep. Text
// that is no JSON also answers true: the parser that follows says what is wrong.
// Reads the text once, without recursion.
bool JsonNestedWithin(const std::string& text, std::size_t maxDepth, bool allowComments = false);

// The words for an error line: "nested deeper than 64 levels".
std::string NestedTooDeep(std::size_t maxDepth);

}  // namespace engine
