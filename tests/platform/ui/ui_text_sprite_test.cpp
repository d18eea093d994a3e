// Text layout with the headless metric (wrapping at spaces, cutting long
// words, alignment, best fit) and the procedural sprites drawn into pixel
// buffers (shapes are opaque inside and transparent outside; bad sizes fail).
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "support/ui_builders.h"

using namespace platform;
using testing_ui::MakeBox;
using testing_ui::MakeCanvas;

namespace {
std::string LineText(const Text& t, int i) {
    const TextLine& l = t.lines()[static_cast<std::size_t>(i)];
    return t.text.substr(l.start, l.length);
}
}  // namespace

TEST(UiText, WrapsAtSpacesAndCutsLongWords) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    // fontSize 20: 11 units a glyph; 100 units hold 9 glyphs.
    SceneObject* o = MakeBox("Label", canvas->transform(), 0, 0, 100, 300);
    auto* t = o->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "tap to run abcdefghijkl\nend";
    engine.Tick(1.0f / 60);
    ASSERT_EQ(t->lines().size(), 5u);
    EXPECT_EQ(LineText(*t, 0), "tap to");
    EXPECT_EQ(LineText(*t, 1), "run");
    EXPECT_EQ(LineText(*t, 2), "abcdefghi");
    EXPECT_EQ(LineText(*t, 3), "jkl");
    EXPECT_EQ(LineText(*t, 4), "end");
    // Upper left: the first line's box starts at the top-left corner.
    EXPECT_FLOAT_EQ(t->lines()[0].box.x, 0);
    EXPECT_FLOAT_EQ(t->lines()[0].box.yMax(), 300);
    t->wrap = false;
    engine.Tick(1.0f / 60);
    EXPECT_EQ(t->lines().size(), 2u);
}

TEST(UiText, AlignmentAndBestFit) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* o = MakeBox("Label", canvas->transform(), 0, 0, 220, 100);
    auto* t = o->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "1234";  // 44 units wide
    t->alignment = TextAnchor::MiddleRight;
    engine.Tick(1.0f / 60);
    ASSERT_EQ(t->lines().size(), 1u);
    EXPECT_FLOAT_EQ(t->lines()[0].box.xMax(), 220);
    EXPECT_FLOAT_EQ(t->lines()[0].box.center().y, 50);
    // Best fit shrinks "Loading..." (10 glyphs) until it fits 220 units: 220 / 5.5 = 40.
    t->text = "Loading...";
    t->bestFit = true;
    t->wrap = false;
    t->maxFontSize = 60;
    engine.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(t->usedFontSize(), 40);
    EXPECT_FLOAT_EQ(t->renderedFontSize(), 40);
}

TEST(UiText, LongOneLinersEndInAnEllipsisOrKeepTheirEndInView) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    // fontSize 20: 11 units a glyph (the ellipsis too); 100 units hold 9 glyphs.
    SceneObject* o = MakeBox("Name", canvas->transform(), 0, 0, 100, 40);
    auto* t = o->AddComponent<Text>();
    t->fontSize = 20;
    t->wrap = false;
    t->overflowEllipsis = true;
    t->text = "Bartholomew";
    engine.Tick(1.0f / 60);
    EXPECT_EQ(t->shownText(), "Bartholo\u2026") << "eight glyphs and the ellipsis fit";
    ASSERT_EQ(t->lines().size(), 1u);
    EXPECT_LE(t->lines()[0].box.width, 100);
    t->text = "Abcdefg hij";  // the cut falls after the space, which goes
    engine.Tick(1.0f / 60);
    EXPECT_EQ(t->shownText(), "Abcdefg\u2026");
    t->text = "Ada";  // fits: shown as it is
    engine.Tick(1.0f / 60);
    EXPECT_EQ(t->shownText(), "Ada");

    // A text field's text keeps its end (where the caret is) at the box's right edge.
    t->overflowEllipsis = false;
    t->keepEndVisible = true;
    t->text = "abcdefghijkl";  // 132 units
    engine.Tick(1.0f / 60);
    EXPECT_EQ(t->shownText(), t->text);
    EXPECT_FLOAT_EQ(t->lines()[0].box.xMax(), 100);
    EXPECT_FLOAT_EQ(t->CaretRect(t->text.size()).x, 100);
    t->text = "abc";  // short text stays where its alignment puts it
    engine.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(t->lines()[0].box.x, 0);
}

TEST(UiSprite, ShapesAreOpaqueInsideAndClearOutside) {
    struct Case {
        SpriteShape shape;
        int insideX, insideY, outsideX, outsideY;
    };
    const Case cases[] = {
        {SpriteShape::Solid, 0, 0, -1, -1},       {SpriteShape::RoundedRect, 32, 32, 0, 0},
        {SpriteShape::Circle, 32, 32, 1, 62},     {SpriteShape::Ring, 32, 1, 32, 32},
        {SpriteShape::Heart, 32, 32, 32, 60},     {SpriteShape::Star, 32, 60, 4, 4},
        {SpriteShape::Coin, 32, 32, 2, 2},        {SpriteShape::Magnet, 8, 50, 32, 50},
        {SpriteShape::ArrowRight, 50, 32, 50, 4}, {SpriteShape::ArrowUp, 32, 50, 4, 50},
        {SpriteShape::Pause, 16, 32, 32, 32},     {SpriteShape::Cross, 32, 32, 32, 4},
        {SpriteShape::Shield, 32, 32, 6, 6},      {SpriteShape::Shield, 32, 10, 32, 1},  // its point, and below it
    };
    for (const Case& c : cases) {
        auto s = Sprite::Make(c.shape, 64, 64, Color::Red());
        ASSERT_EQ(s->pixels().size(), 64u * 64u * 4u);
        EXPECT_GT(s->PixelAt(c.insideX, c.insideY).a, 0.99f) << "shape " << static_cast<int>(c.shape);
        EXPECT_LT(s->PixelAt(c.outsideX, c.outsideY).a, 0.01f) << "shape " << static_cast<int>(c.shape);
    }
    // The coin's rim uses the secondary colour, its face the main one.
    auto coin = Sprite::Make(SpriteShape::Coin, 64, 64, Color::Yellow());
    EXPECT_EQ(coin->PixelAt(32, 32).r, 1.0f);
    EXPECT_NEAR(coin->PixelAt(32, 2).r, Color::Grey().r, 0.01f);
    // So do the shield's rim (along its top edge) and face.
    auto shield = Sprite::Make(SpriteShape::Shield, 64, 64, Color::Yellow());
    EXPECT_EQ(shield->PixelAt(32, 32).r, 1.0f);
    EXPECT_NEAR(shield->PixelAt(32, 56).r, Color::Grey().r, 0.01f);
}

TEST(UiSprite, BadSizesFailAndCodeSpritesFallBack) {
    Sprite s;
    std::string error;
    s.width = 0;
    EXPECT_FALSE(s.Rasterize(error));
    EXPECT_NE(error.find("outside 1..1024"), std::string::npos);
    s.width = 2048;
    EXPECT_FALSE(s.Rasterize(error));
    LogCapture log;
    auto fallback = Sprite::Make(SpriteShape::Heart, -3, 10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[ui] sprite size -3x10"));
    EXPECT_EQ(fallback->pixelWidth(), 1);
    EXPECT_EQ(fallback->pixels().size(), 4u);
}

TEST(UiImage, PreserveAspectAndFillShapeTheDrawRect) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    auto wide = Sprite::Make(SpriteShape::Solid, 200, 100);
    SceneObject* o = MakeBox("Icon", canvas->transform(), 0, 0, 100, 100);
    auto* image = o->AddComponent<Image>();
    image->sprite.Reset(wide.get());
    image->preserveAspect = true;
    engine.Tick(1.0f / 60);
    Rect r = image->drawRect();
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 50);
    EXPECT_FLOAT_EQ(r.y, 25);
    image->preserveAspect = false;
    image->type = ImageType::Filled;
    image->fillAmount = 0.3f;
    image->fillOrigin = 1;  // from the right
    engine.Tick(1.0f / 60);
    r = image->drawRect();
    EXPECT_FLOAT_EQ(r.x, 70);
    EXPECT_FLOAT_EQ(r.width, 30);
    EXPECT_FLOAT_EQ(image->uvRect().x, 0.7f);
    ASSERT_FALSE(UiSystem::Get().drawList().empty());
    EXPECT_EQ(UiSystem::Get().drawList().back().sprite, wide.get());
}

TEST(UiSprite, ContentSpritesLoadByAddress) {
    Engine engine;
    const char* addresses[] = {"ui/heart", "ui/coin", "ui/star", "ui/magnet", "ui/pause", "ui/button", "ui/white"};
    for (const char* a : addresses) {
        Sprite* s = Assets::Get<Sprite>(a);
        ASSERT_NE(s, nullptr) << a;
        EXPECT_EQ(s->pixels().size(), static_cast<std::size_t>(s->pixelWidth()) * s->pixelHeight() * 4) << a;
        int opaque = 0;
        for (std::size_t i = 3; i < s->pixels().size(); i += 4) opaque += s->pixels()[i] > 128 ? 1 : 0;
        EXPECT_GT(opaque, s->pixelWidth() * s->pixelHeight() / 10) << a;  // a shape, not an empty buffer
    }
    EXPECT_EQ(Assets::Get<Sprite>("ui/button")->sliceBorder(), 16);
}
