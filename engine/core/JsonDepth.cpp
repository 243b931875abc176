/*
 * Measures nesting by letting nlohmann's event parser walk the text without building a value.
 * Opening brackets raise a counter, closing ones lower it, and the first level past the limit
 * stops the walk; keys and plain values pass unexamined.
 */
#include "engine/core/JsonDepth.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Counts the depth as the parser reports it and stops it at the first level too deep.
struct DepthCheck : nlohmann::json_sax<nlohmann::json> {
    explicit DepthCheck(std::size_t maxDepth) : max(maxDepth) {}
    std::size_t max;
    std::size_t depth = 0;
    bool tooDeep = false;

    bool Open() {
        // With a limit of 2, "[[[" counts 1, 2, 3: the third sets tooDeep, and returning false
        // ends the parse there.
        if (++depth <= max) return true;
        tooDeep = true;
        return false;
    }
    bool Close() {
        --depth;
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    // Stops without setting tooDeep, so malformed text passes unless it went too deep before the
    // error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};
}  // namespace

bool JsonNestedWithin(const std::string& text, std::size_t maxDepth, bool allowComments) {
    DepthCheck check(maxDepth);
    nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true, allowComments);
    // The parser's own result is ignored because it is false for bad syntax as well as for depth.
    return !check.tooDeep;
}

std::string NestedTooDeep(std::size_t maxDepth) { return "nested deeper than " + std::to_string(maxDepth) + " levels"; }

}  // namespace engine
