#include "content/world/pixel_font.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace fw {

using platform::Vec3;

namespace {

constexpr int kRows = 7;
constexpr int kColumns = 5;
// One blank column separates neighbouring letters, so character i starts 6 * i pixels from the
// left edge of the text.
constexpr int kAdvance = kColumns + 1;

using Glyph = std::array<const char*, kRows>;

// Rows top to bottom, '#' lit.
const Glyph kLetters[26] = {
    {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},  // A
    {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "},  // B
    {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "},  // C
    {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "},  // D
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"},  // E
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "},  // F
    {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"},  // G
    {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},  // H
    {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},  // I
    {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "},  // J
    {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"},  // K
    {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"},  // L
    {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"},  // M
    {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"},  // N
    {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},  // O
    {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "},  // P
    {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"},  // Q
    {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"},  // R
    {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "},  // S
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "},  // T
    {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},  // U
    {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "},  // V
    {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "},  // W
    {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"},  // X
    {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "},  // Y
    {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"},  // Z
};

const Glyph kDigits[10] = {
    {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "},  // 0
    {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},  // 1
    {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"},  // 2
    {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "},  // 3
    {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "},  // 4
    {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "},  // 5
    {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "},  // 6
    {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "},  // 7
    {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "},  // 8
    {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "},  // 9
};

const Glyph kHyphen = {"     ", "     ", "     ", "#####", "     ", "     ", "     "};
/// Arrows for direction signs: '<' turn left, '>' turn right, '^' straight on.
const Glyph kLeft = {"  #  ", " #   ", "#    ", "#####", "#    ", " #   ", "  #  "};
const Glyph kRight = {"  #  ", "   # ", "    #", "#####", "    #", "   # ", "  #  "};
const Glyph kAhead = {"  #  ", " ### ", "# # #", "  #  ", "  #  ", "  #  ", "  #  "};

const Glyph* GlyphOf(char c) {
    const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'Z') return &kLetters[u - 'A'];
    if (u >= '0' && u <= '9') return &kDigits[u - '0'];
    if (u == '-') return &kHyphen;
    if (u == '<') return &kLeft;
    if (u == '>') return &kRight;
    if (u == '^') return &kAhead;
    return nullptr;  // a blank
}

/// A glyph's lit pixels as few rectangles: each row's runs, a run grown down through the rows
/// below that light the same columns (so an "H" is five quads, not thirteen).
struct Block {
    int col, end, row, rowEnd;
};

std::vector<Block> BlocksOf(const Glyph& glyph) {
    std::vector<Block> blocks;
    for (int row = 0; row < kRows; ++row) {
        const char* bits = glyph[static_cast<std::size_t>(row)];
        for (int col = 0; col < kColumns;) {
            if (bits[col] != '#') {
                ++col;
                continue;
            }
            int end = col;
            while (end < kColumns && bits[end] == '#') ++end;
            const auto above = std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) {
                return b.col == col && b.end == end && b.rowEnd == row;
            });
            if (above != blocks.end())
                above->rowEnd = row + 1;
            else
                blocks.push_back({col, end, row, row + 1});
            col = end;
        }
    }
    return blocks;
}

}  // namespace

// The gap after the last letter is not counted: two characters at 0.1 m per pixel give 6 * 2 - 1 =
// 11 pixels, or 1.1 m. Without the early return an empty text would come out one pixel negative.
float TextWidth(std::string_view text, float pixel) {
    if (text.empty()) return 0;
    return pixel * static_cast<float>(kAdvance * static_cast<int>(text.size()) - 1);
}

void AddText(MeshBuilder& builder, std::string_view text, const Vec3& centre, const Vec3& right,
             const Vec3& up, float pixel, const platform::Color& color) {
    const float left = -0.5f * TextWidth(text, pixel);
    const float top = 0.5f * pixel * kRows;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = GlyphOf(text[i]);
        if (!glyph) continue;
        const float x0 = left + pixel * static_cast<float>(kAdvance * static_cast<int>(i));
        for (const Block& block : BlocksOf(*glyph)) {
            const float a = x0 + pixel * static_cast<float>(block.col),
                        b = x0 + pixel * static_cast<float>(block.end);
            const float y1 = top - pixel * static_cast<float>(block.row),
                        y0 = top - pixel * static_cast<float>(block.rowEnd);
            const auto P = [&](float x, float y) { return centre + right * x + up * y; };
            builder.Quad(P(a, y1), P(b, y1), P(b, y0), P(a, y0), color);
        }
    }
}

}  // namespace fw
