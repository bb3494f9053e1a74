// Text: rich-text parsing, colours, measuring, wrapping, alignment, missing glyphs and a
// missing font; drawn text lands where its layout says.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render.h"
#include "engine/text.h"
#include "engine/window.h"
#include "support/headless.h"

namespace {

using eng::Color;
using eng::RichText::Parse;
using eng::TextRun;
using eng::Vec2;

class TextTest : public test::Headless {};

// Joins the spans, so a test can compare the text of a line however colours have split it.
std::string LineText(const eng::TextLine& l) {
  std::string s;
  for (auto& sp : l.spans) s += sp.text;
  return s;
}
std::vector<std::string> Lines(const eng::TextLayout& l) {
  std::vector<std::string> out;
  for (auto& x : l.lines) out.push_back(LineText(x));
  return out;
}
eng::TextStyle Sized(float size) {
  eng::TextStyle s;
  s.size = size;
  return s;
}

// ---- rich text ---------------------------------------------------------------------------
TEST_F(TextTest, RichTextSplitsIntoColouredRuns) {
  const Color yellow = Color::Hex(0xFFFF00), red = Color::Hex(0xFF0000), green = Color::Hex(0x00FF00);
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // An empty second member marks text outside a colour tag. Tags nest: after the inner green
  // closes, "c" is red again and not plain. A pair with nothing inside gives no run at all.
  const Case cases[] = {
      {"", {}},
      {"plain 文本", {{"plain 文本", {}}}},
      {"a<color=yellow>b</color>c", {{"a", {}}, {"b", yellow}, {"c", {}}}},
      {"<color=#FF0000>金币</color>", {{"金币", red}}},
      {"<color=red>a<color=#00ff00>b</color>c</color>d", {{"a", red}, {"b", green}, {"c", red}, {"d", {}}}},
      {"<color=#FF000080>half</color>", {{"half", Color::RGB(255, 0, 0, 128)}}},
      {"<color=\"yellow\">q</color>", {{"q", yellow}}},
      {"<color=red>unclosed", {{"unclosed", red}}},
      // malformed or unknown tags stay as written
      {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", {}}}},
      {"<color=#12345>x", {{"<color=#12345>x", {}}}},
      {"stray</color> and a < b", {{"stray</color> and a < b", {}}}},
      {"<b>bold</b>", {{"<b>bold</b>", {}}}},
      {"<color=red></color>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Compares the whole list, so text around a tag that is not understood must stay in one run
    // and not be cut at the bracket.
    EXPECT_EQ(Parse(c.text), c.runs);
  }
  EXPECT_EQ(eng::RichText::Strip("HP <color=yellow>+5</color> 金币"), "HP +5 金币");
}

TEST_F(TextTest, ColourNamesAndHexCodes) {
  struct Case {
    const char* name;
    std::optional<Color> colour;
  };
  // Three digits are doubled, so #F80 equals #FF8800, and eight digits carry alpha in the last
  // pair. Failure is nullopt and not a colour, which keeps it apart from the valid, fully
  // transparent #00000000.
  const Case cases[] = {
      {"yellow", Color::Hex(0xFFFF00)}, {"Yellow", Color::Hex(0xFFFF00)}, {"orange", Color::Hex(0xFFA500)},
      {"#FF8800", Color::Hex(0xFF8800)}, {"#ff8800", Color::Hex(0xFF8800)}, {"#00000000", Color(0, 0, 0, 0)},
      {"#F80", Color::Hex(0xFF8800)},   {"#GG0000", std::nullopt},         {"", std::nullopt},
      {"#", std::nullopt},              {"chartreuse-ish", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eng::RichText::ParseColor(c.name), c.colour);
  }
}

TEST_F(TextTest, LayoutColoursSpansWithTheStyleAndTagColours) {
  eng::TextStyle st = Sized(30);
  st.color = Color(1, 1, 1, 0.5f);
  auto l = eng::Typeset::Layout("a<color=#FF0000>b</color>c", st);
  ASSERT_EQ(l.lines.size(), 1u);
  ASSERT_EQ(l.lines[0].spans.size(), 3u);
  EXPECT_EQ(l.lines[0].spans[1].color, Color(1, 0, 0, 0.5f)) << "the style's alpha multiplies the tag colour";
  EXPECT_EQ(l.lines[0].spans[0].color, st.color);
  // Span positions are offsets within the line: the second span starts where the first one ends.
  EXPECT_NEAR(l.lines[0].spans[1].x, l.lines[0].spans[0].width, 1e-4);
  // With rich text off the tags are ordinary characters and must appear in the laid-out line.
  st.richText = false;
  EXPECT_EQ(Lines(eng::Typeset::Layout("a<color=#FF0000>b</color>c", st))[0], "a<color=#FF0000>b</color>c");
}

// ---- measuring and wrapping ------------------------------------------------------------------
TEST_F(TextTest, MeasureScalesWithSizeAndIgnoresTags) {
  ASSERT_TRUE(eng::Typeset::FontAvailable());
  Vec2 small = eng::Typeset::Measure("Hello 你好", Sized(20));
  Vec2 big = eng::Typeset::Measure("Hello 你好", Sized(40));
  EXPECT_GT(small.x, 0);
  // Holds only if widths scale in proportion to the size, without rounding each glyph to whole
  // pixels.
  EXPECT_NEAR(big.x, small.x * 2, 1e-3);
  EXPECT_NEAR(big.y, small.y * 2, 1e-3);
  EXPECT_NEAR(eng::Typeset::Measure("<color=red>Hello</color> 你好", Sized(20)).x, small.x, 1e-4);
  // CJK characters are about one em wide; two lines are twice as tall as one
  EXPECT_NEAR(eng::Typeset::LineWidth("你好", Sized(20)), 40, 4);
  EXPECT_NEAR(eng::Typeset::Measure("a\nb", Sized(20)).y, 2 * small.y, 1e-3);
  EXPECT_EQ(eng::Typeset::Measure("", Sized(20)).x, 0);
}

TEST_F(TextTest, WrappingBreaksAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
  auto st = Sized(20);
  // Widths in the cases are built from measured text, so the expected breaks do not depend on the
  // metrics of one particular font.
  float one = eng::Typeset::LineWidth("一", st);
  struct Case {
    const char* what;
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  // In the punctuation case three characters fit in 3.2 widths, but the comma would then begin the
  // next line, so the third character moves down with it. The space at a break belongs to neither
  // line, as "the quick" and "brown fox" show.
  const Case cases[] = {
      {"words stay whole", "the quick brown fox",
       std::max(eng::Typeset::LineWidth("the quick", st), eng::Typeset::LineWidth("brown fox", st)) + 1,
       {"the quick", "brown fox"}},
      {"CJK breaks between any characters", "一二三四五六", one * 3.5f, {"一二三", "四五六"}},
      {"closing punctuation stays with its character", "一二三，四", one * 3.2f, {"一二", "三，四"}},
      {"mixed scripts", "金币 gold 钻石", eng::Typeset::LineWidth("金币 gold", st) + 1, {"金币 gold", "钻石"}},
      {"an overlong word breaks by character", "abcdefgh", eng::Typeset::LineWidth("abcd", st) + 0.5f,
       {"abcd", "efgh"}},
      {"newlines always break", "a\n\nb", 1000, {"a", "", "b"}},
      {"no width: no wrapping", "the quick brown fox", 0, {"the quick brown fox"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = eng::Typeset::Layout(c.text, st, c.width);
    EXPECT_EQ(Lines(l), c.lines);
    // A width of 0 means no limit, so there is nothing to compare the lines with.
    if (c.width > 0) {
      for (auto& line : l.lines) EXPECT_LE(line.width, c.width + 1e-3);
    }
    // An empty line takes full height too: "a\n\nb" is three line heights tall.
    EXPECT_NEAR(l.height, l.lineHeight * float(c.lines.size()), 1e-3);
  }
  // Turning wrapping off wins over a width of 10 that not even the first word fits.
  st.wrap = false;
  EXPECT_EQ(eng::Typeset::Layout("the quick brown fox", st, 10).lines.size(), 1u);
}

TEST_F(TextTest, AlignedOriginPlacesTheLayoutInItsBox) {
  eng::TextLayout l;
  // The size is filled in by hand, so the placement is tested apart from fonts and measuring.
  l.width = 40;
  l.height = 20;
  eng::Rect box{100, 200, 200, 100};  // x 100..300, y 200..300
  struct Case {
    eng::TextAnchor a;
    Vec2 topLeft;
  };
  // The y axis points up and the result is the top left corner of the text. For MiddleCenter x is
  // 100 + (200 - 40) / 2 = 180 and y is the box centre 250 plus half the height, 260. For
  // LowerRight x is 300 - 40 = 260 and y is 200 + 20 = 220.
  const Case cases[] = {
      {eng::TextAnchor::UpperLeft, {100, 300}},   {eng::TextAnchor::UpperCenter, {180, 300}},
      {eng::TextAnchor::UpperRight, {260, 300}},  {eng::TextAnchor::MiddleLeft, {100, 260}},
      {eng::TextAnchor::MiddleCenter, {180, 260}}, {eng::TextAnchor::LowerRight, {260, 220}},
  };
  for (const Case& c : cases) {
    Vec2 o = eng::Typeset::AlignedOrigin(l, box, c.a);
    EXPECT_EQ(o, c.topLeft) << int(c.a);
  }
}

// ---- missing glyphs and fonts ----------------------------------------------------------------
TEST_F(TextTest, MissingGlyphIsLoggedOnceAndDrawnAsABox) {
  ASSERT_TRUE(eng::Typeset::FontAvailable());
  const char32_t missing = 0xE000;  // private use: no font ships it
  // A precondition: if the loaded font did have this glyph, the warning and the box below would
  // never come.
  ASSERT_FALSE(eng::Typeset::HasGlyph(missing));
  EXPECT_TRUE(eng::Typeset::HasGlyph(U'金'));
  auto st = Sized(20);
  // The literal is split before "b" because a hex escape takes in every hex digit that follows,
  // and b is one.
  auto l = eng::Typeset::Layout("a\xEE\x80\x80" "b", st);
  // Meets the same character twice more in a second layout; the count of one warning must still
  // hold.
  eng::Typeset::Layout("\xEE\x80\x80\xEE\x80\x80", st);
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(eng::Log::Contains("U+E000"));
  EXPECT_TRUE(eng::Log::Contains(eng::Typeset::FontPath()));
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_EQ(LineText(l.lines[0]), "a\xE2\x96\xA1" "b");  // U+25A1, a white square
  // The substitute box takes up room in the line, so the text is wider than the same text without
  // it.
  EXPECT_GT(l.width, eng::Typeset::LineWidth("ab", st));
}

TEST_F(TextTest, MissingFontIsAnErrorNamingTheFileAndTextStillMeasures) {
  eng::Typeset::SetFontPath("/nonexistent/fonts/nothing.ttc");
  EXPECT_FALSE(eng::Typeset::FontAvailable());
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(eng::Log::Contains("/nonexistent/fonts/nothing.ttc"));
  // Widths are estimated without a font, so layouts that depend on a measured size do not collapse
  // to zero.
  EXPECT_GT(eng::Typeset::Measure("fallback 估计", Sized(20)).x, 0);
  // drawing without a font is harmless
  ASSERT_TRUE(eng::Display::OpenHeadless(54, 96));
  auto* cam = eng::CreateGameObject("Camera")->AddComponent<eng::Camera>();
  (void)cam;
  auto* wt = eng::CreateGameObject("Text")->AddComponent<eng::WorldText>();
  wt->text = "HP 10";
  EXPECT_FALSE(eng::Display::CaptureFrame().empty());
  eng::Display::Close();
  // The font path is shared by the whole process, so it is put back before another test measures
  // text.
  eng::Typeset::SetFontPath("");
  EXPECT_TRUE(eng::Typeset::FontAvailable());
}

// ---- drawn where laid out -----------------------------------------------------------------------
TEST_F(TextTest, DrawnTextSitsWhereItsAlignmentPutsIt) {
  // A minimal renderer that draws one string in screen space. The test changes its public style
  // between frames, and the next Draw picks that up.
  class Label : public eng::Renderer {
   public:
    eng::TextStyle style;
    eng::Rect box;
    Label() { SetOverlay(true); }
    void Draw(eng::DrawList& dl) override {
      dl.SetSpace(eng::DrawList::Space::Screen);
      dl.DrawText("MMMM 金币", style, box);
    }
  };
  ASSERT_TRUE(eng::Display::OpenHeadless(1080, 1920));  // one output pixel per reference pixel
  auto* label = eng::CreateGameObject("Label")->AddComponent<Label>();
  label->style.size = 60;
  // Box coordinates count upwards and output rows count downwards: the top edge 1000 + 200 = 1200
  // becomes row 1920 - 1200 = 720, and the bottom edge 1000 becomes row 920.
  label->box = {200, 1000, 600, 200};  // output x 200..800, y 720..920
  struct Case {
    eng::TextAnchor a;
    float left, right;  // expected ink extent (x), within a few pixels
  };
  float w = eng::Typeset::LineWidth("MMMM 金币", label->style);
  // The expected extents follow from the box: the left edge is 200, the centre 200 + 600 / 2 = 500
  // and the right edge 800.
  const Case cases[] = {
      {eng::TextAnchor::UpperLeft, 200, 200 + w},
      {eng::TextAnchor::MiddleCenter, 500 - w / 2, 500 + w / 2},
      {eng::TextAnchor::LowerRight, 800 - w, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.a));
    label->style.alignment = c.a;
    eng::Picture img = eng::Display::CaptureFrame();
    // The bounds start inside out so the first ink pixel sets all four. If nothing is drawn they
    // stay at 9999 and -1, and the position checks fail. Counting red above one half as ink relies
    // on light text over a dark background.
    int x0 = 9999, x1 = -1, y0 = 9999, y1 = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.At(x, y).r > 0.5f) {
          x0 = std::min(x0, x); x1 = std::max(x1, x);
          y0 = std::min(y0, y); y1 = std::max(y1, y);
        }
    EXPECT_NEAR(x0, c.left, 12);  // side bearings: up to a fifth of an em
    EXPECT_NEAR(x1, c.right, 12);
    EXPECT_GE(y0, 720);
    EXPECT_LE(y1, 920);
  }
  eng::Display::Close();
}

// A world label keeps its layout between draws. After any change it depends on (the text, its
// size, colour, tags, the font) it must draw exactly what a new label with those settings draws.
TEST_F(TextTest, AWorldLabelThatChangesDrawsWhatANewOneDraws) {
  // Draws one label into a draw list of its own and flattens the vertices to plain numbers.
  // Texture coordinates are included, so two different glyphs at the same place still compare as
  // different.
  auto drawn = [](eng::WorldText& t) {
    eng::DrawList dl;
    dl.Begin(eng::Affine2::Scale({100, -100}), {}, {1080, 1920}, {0, 0, 1080, 1920}, nullptr);
    dl.BeginItem(0, 0, 0, 0);
    t.Draw(dl);
    std::vector<float> out;
    for (const auto& v : dl.vertices()) out.insert(out.end(), {v.x, v.y, float(v.r), float(v.g), float(v.b), float(v.a), v.u, v.v});
    return out;
  };
  ASSERT_TRUE(eng::Display::OpenHeadless(54, 96));
  auto* label = eng::CreateGameObject("Label")->AddComponent<eng::WorldText>();
  label->text = "HP 10";
  label->outlineWidth = 0.04f;
  // a second font where one is installed (the game needs only its own)
  static const char* kOther = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const bool other = std::filesystem::exists(kOther);
  // The changes build on each other, so their order matters. Tags must be in the text before
  // richText is switched off, or that step would change nothing and the inequality check would
  // fail.
  struct Case {
    const char* what;
    void (*change)(eng::WorldText&);
  } cases[] = {
      {"new text", [](eng::WorldText& t) { t.text = "HP 1000"; }},
      {"larger", [](eng::WorldText& t) { t.size = 0.8f; }},
      {"another colour", [](eng::WorldText& t) { t.color = Color::Hex(0xFF5252); }},
      {"a tag in the text", [](eng::WorldText& t) { t.text = "HP <color=#00FF00>1000</color>"; }},
      {"tags read as text", [](eng::WorldText& t) { t.richText = false; }},
      {"another font", [](eng::WorldText&) { eng::Typeset::SetFontPath(kOther); }},
  };
  // Gives the label a kept layout before the first change, so a layout that is wrongly reused can
  // show up.
  drawn(*label);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Recognises the font case by its function pointer, which works because it is the last entry;
    // a new case belongs before it.
    if (c.change == cases[std::size(cases) - 1].change && !other) continue;
    const std::vector<float> before = drawn(*label);
    c.change(*label);
    // Made after the change, so it has no earlier layout to reuse. A new setting that affects
    // drawing has to be copied here as well, or the two labels would differ for the wrong reason.
    auto* fresh = eng::CreateGameObject("Fresh")->AddComponent<eng::WorldText>();
    fresh->text = label->text;
    fresh->size = label->size;
    fresh->color = label->color;
    fresh->richText = label->richText;
    fresh->outlineWidth = label->outlineWidth;
    const std::vector<float> after = drawn(*label);
    // Makes sure the change is visible at all; otherwise a label that kept its old layout would
    // also pass the equality below.
    EXPECT_NE(after, before);
    EXPECT_EQ(after, drawn(*fresh));
    eng::DestroyImmediate(&fresh->gameObject());
  }
  eng::Typeset::SetFontPath("");
  eng::Display::Close();
}

}  // namespace
