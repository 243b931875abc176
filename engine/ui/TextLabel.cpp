/*
 * Turns a label's string into one text draw command: it picks a font size, breaks the string into
 * lines, drops the lines that do not fit, and scales canvas units to the command's pixels.
 * SplitLines does the breaking for both drawing and measuring, and calls FitPrefix for a word
 * wider than the line. FittedFontSize has to run before the wrapping, which depends on its size;
 * it keeps its result in the mutable `fit_`, so a const draw call writes to the label. WrapLines
 * and PreferredHeight work at `fontSize` and ignore best fit.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine::ui {

ENGINE_COMPONENT(TextLabel);

void TextLabel::Describe(TypeInfo<TextLabel>& t) {
    // `color`, `raycastTarget`, SetAlpha and SetColor are inherited. `fit_` is left out, being
    // derived from fields listed here.
    t.Field("text", &TextLabel::text)
        .Field("font", &TextLabel::font)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("lineSpacing", &TextLabel::lineSpacing)
        .Field("color", &TextLabel::color)
        .Field("alignment", &TextLabel::alignment)
        .Field("horizontalOverflow", &TextLabel::horizontalOverflow)
        .Field("verticalOverflow", &TextLabel::verticalOverflow)
        .Field("resizeTextForBestFit", &TextLabel::resizeTextForBestFit)
        .Field("resizeTextMinSize", &TextLabel::resizeTextMinSize)
        .Field("raycastTarget", &TextLabel::raycastTarget)
        .Method("SetText", &TextLabel::SetText)
        .Method("SetAlpha", &TextLabel::SetAlpha)
        .Method("SetColor", &TextLabel::SetColor);
}

namespace {
// Splits at the last code point that still fits; at least one code point per line.
std::size_t FitPrefix(std::string_view word, float width, float size, const std::string& font, const TextMeasurer& m) {
    std::size_t best = 0;
    for (std::size_t i = 1; i <= word.size(); ++i) {
        // A byte of the form 10xxxxxx continues a UTF-8 code point, and a cut before it would
        // split the character. For "aé" the lengths tried are 1 and 3 bytes, not 2.
        if (i < word.size() && (static_cast<unsigned char>(word[i]) & 0xC0) == 0x80) continue;
        if (m.Width(word.substr(0, i), size, font) > width) break;
        best = i;
    }
    if (best == 0) {  // not even one fits: take one code point anyway
        // Returning 0 would leave the caller's loop removing nothing and running forever.
        best = 1;
        while (best < word.size() && (static_cast<unsigned char>(word[best]) & 0xC0) == 0x80) ++best;
    }
    return best;
}

// The lines of `text` at `size`: its paragraphs, each wrapped to `width` when `wrap`.
std::vector<std::string> SplitLines(const std::string& text, bool wrap, float size, float width,
                                    const std::string& font, const TextMeasurer& m) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // With `<=`, an empty text gives one empty line, and "a\n" gives a second, empty one: `start`
    // becomes 2, which is the text's size.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        std::string_view para =
            std::string_view(text).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (!wrap || width <= 0) {
            lines.emplace_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            // Tells a line that has begun but is still empty from one not begun. For " a" the
            // first word is empty, and "a" then joins it with a space, which keeps the indent.
            bool any = false;
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                if (sp == std::string_view::npos) sp = para.size();
                std::string_view word = para.substr(i, sp - i);
                std::string candidate = line.empty() && !any ? std::string(word) : line + " " + std::string(word);
                // Words join the line for as long as they fit. At width 5, with one unit per
                // character, "aa bb cc" gives "aa bb" and "cc"; the space at the break is dropped.
                if (m.Width(candidate, size, font) <= width || (line.empty() && !any && word.empty())) {
                    line = std::move(candidate);
                    any = true;
                } else {
                    if (any) lines.push_back(line);
                    // A word wider than the line is broken where it must be.
                    while (m.Width(word, size, font) > width) {
                        const std::size_t cut = FitPrefix(word, width, size, font, m);
                        lines.emplace_back(word.substr(0, cut));
                        word.remove_prefix(cut);
                    }
                    // The rest of a broken word opens the current line, and later words may join
                    // it: at width 5, "abcdefg h" gives "abcde" and "fg h".
                    line = std::string(word);
                    any = true;
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}
}  // namespace

std::vector<std::string> TextLabel::WrapLines(float width, const TextMeasurer& m) const {
    return WrapLinesAt(static_cast<float>(fontSize), width, m);
}

int TextLabel::FittedFontSize(float width, float height, const TextMeasurer& m) const {
    // A minimum above `fontSize` is lowered to it, so a minimum of 50 with a font size of 40 gives
    // a floor of 40 and no fitting is done.
    const int floor = std::max(1, std::min(resizeTextMinSize, fontSize));
    if (!resizeTextForBestFit || text.empty() || width <= 0 || floor == fontSize) return fontSize;
    FitCache& c = fit_;
    if (c.measurer == &m && c.text == text && c.font == font && c.width == width && c.height == height &&
        c.fontSize == fontSize && c.minSize == floor && c.lineSpacing == lineSpacing)
        return c.size;
    // The entry starts with its size at the floor, so a text that fits at no larger size is
    // answered from the cache next time too.
    c = FitCache{text, font, width, height, fontSize, floor, lineSpacing, &m, floor};
    // Without wrapping, the lines do not depend on the size, so one split serves every size tried
    // and the 0 passed here is not used.
    const auto lines = SplitLines(text, false, 0, width, font, m);  // one per paragraph
    const auto count = static_cast<float>(lines.size());
    for (int size = fontSize; size > floor; --size) {
        const auto s = static_cast<float>(size);
        // At spacing 1, two paragraphs in a height of 60 rule out the sizes whose line height is
        // over 30. The tolerance admits an exact fit that rounding puts slightly above. A height
        // of zero or less sets no limit.
        if (height > 0 && count * m.LineHeight(s, font) * lineSpacing > height + 1e-3f) continue;
        const bool fits = std::all_of(lines.begin(), lines.end(),
                                      [&](const std::string& l) { return m.Width(l, s, font) <= width + 1e-3f; });
        if (fits) return c.size = size;
    }
    return floor;
}

std::vector<std::string> TextLabel::WrapLinesAt(float size, float width, const TextMeasurer& m) const {
    return SplitLines(text, horizontalOverflow == HorizontalWrapMode::Wrap, size, width, font, m);
}

float TextLabel::PreferredHeight(float width, const TextMeasurer& m) const {
    const auto lines = WrapLines(width, m);
    return static_cast<float>(lines.size()) * m.LineHeight(static_cast<float>(fontSize), font) * lineSpacing;
}

void TextLabel::AppendDrawCommands(const GraphicDrawContext& ctx, std::vector<UiDrawCommand>& out) const {
    if (color.a * ctx.alpha <= 0 || text.empty()) return;
    // Static, so its address stays the same between calls and the fit cache, which compares
    // measurers by address, keeps matching.
    static const MonospaceTextMeasurer fallback;
    const TextMeasurer& m = ctx.system ? ctx.system->textMeasurer() : fallback;
    UiDrawCommand cmd = MakeCommand(ctx, ctx.local);
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.text = text;
    cmd.font = font;
    cmd.alignment = alignment;
    const auto size = static_cast<float>(FittedFontSize(ctx.local.width, ctx.local.height, m));
    cmd.lines = WrapLinesAt(size, ctx.local.width, m);
    const float lineHeight = m.LineHeight(size, font) * lineSpacing;
    if (verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
        // A height of 100 at line height 40 gives 2.5, so two lines stay. The added 1e-4 keeps the
        // third line when 120 / 40 comes out just under 3.
        const auto fit = static_cast<std::size_t>(std::floor(ctx.local.height / lineHeight + 1e-4f));
        if (cmd.lines.size() > fit) cmd.lines.resize(fit);
        if (cmd.lines.empty()) return;
    }
    // Sizes so far are in canvas units. A rectangle 100 units high that covers 200 pixels gives 2,
    // so size 40 is sent as 80. The width stands in when the height is zero.
    float pxPerUnit = 1;
    if (ctx.local.height > 0)
        pxPerUnit = cmd.rect.height / ctx.local.height;
    else if (ctx.local.width > 0)
        pxPerUnit = cmd.rect.width / ctx.local.width;
    cmd.fontSize = size * pxPerUnit;
    cmd.lineHeight = lineHeight * pxPerUnit;
    cmd.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? cmd.rect.width : 0.0f;
    out.push_back(std::move(cmd));
}

}  // namespace engine::ui
