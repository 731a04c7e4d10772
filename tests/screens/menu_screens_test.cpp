// The title, instructions, game-choice and difficulty screens: where each
// text lands, and what each screen answers.
#include "screens/screens.h"

#include <gtest/gtest.h>

#include "screens/screen_fixture.h"

namespace {

using screens_test::label_at;
using screens_test::open_screen;

TEST(TitleScreen, LabelsStandGapFromTheSides) {
    // 1141 - 360 - 480 = 301: gap 100, the odd pixel goes between the labels.
    auto s = open_screen(1141, 793);
    interfata();
    // Labels 360 and 480 wide, 80 high.
    const TitleLayout t = title_layout(1141, 793);
    EXPECT_EQ(t.start_joc.right, 100 + 360);
    EXPECT_EQ(t.start_joc.bottom, 543 + 80);
    EXPECT_EQ(t.instructiuni.left, 1141 - 100 - 480);
    EXPECT_EQ(t.instructiuni.right, 1141 - 100);
    EXPECT_TRUE(label_at(*s, 100, 543, "Start joc", 8, YELLOW));
    EXPECT_TRUE(label_at(*s, 1141 - 100 - 480, 543, "Instructiuni", 8, YELLOW));
}

TEST(InstructionsScreen, RulesAndBackButtonAt1026x793) {
    auto s = open_screen(1026, 793);
    instructiuni();
    struct Line {
        int x, y;
        const char* text;
    };
    const Line lines[] = {
        {40, 124, "Scopul jocului este de a umple aceasta grila cu cifrele de la 1 la 9 respec-"},
        {5, 164, "t\xE2nd anumite conditii, cu unele cifre dispuse de la \xEEnceput \xEEn grila."},
        {40, 288, "Regula jocului este simpla: fiecare r\xE2nd, coloana sau regiune de 9 patrate"},
        {5, 328, "trebuie sa contina doar o data cifrele de la unu la noua."},
        {40, 452, "Apasati tasta 0 pentru a sterge cifra dorita."},
        {40, 576, "Apasati ESC pentru a \xEEnchide jocul."},
    };
    for (const Line& l : lines) {
        EXPECT_TRUE(label_at(*s, l.x, l.y, l.text, 3, YELLOW));
    }
    EXPECT_TRUE(label_at(*s, 40, 701, "\xCEnapoi", 6, YELLOW));
    // The back button's box, 52 rows high.
    const TextButton back = rules_layout(1026, 793).back;
    EXPECT_EQ(back.left, 40);
    EXPECT_EQ(back.top, 701);
    EXPECT_EQ(back.right, 40 + 6 * 26);
    EXPECT_EQ(back.bottom, 753);
}

TEST(GameChoiceScreen, LayoutAt1026x793) {
    auto s = open_screen(1026, 793);
    s->check([&] {
        EXPECT_TRUE(label_at(*s, (1026 - 280) / 2, 211, "Joc nou", 8, YELLOW));
        EXPECT_TRUE(label_at(*s, (1026 - 480) / 2, 422, "Joc anterior", 8, YELLOW));
        EXPECT_TRUE(label_at(*s, 40, 701, "\xCEnapoi", 6, YELLOW));
    });
    s->key(27);
    EXPECT_EQ(alegere_joc(), 0);
    const GameChoiceLayout l = game_choice_layout(1026, 793);
    EXPECT_EQ(l.joc_nou.top, 211);
    EXPECT_EQ(l.joc_anterior.top, 422);
    EXPECT_EQ(l.back.left, 40);
    EXPECT_EQ(l.back.top, 701);
}

TEST(DifficultyScreen, LayoutAt1026x793) {
    auto s = open_screen(1026, 793);
    const char* heading = "Alegeti nivelul de dificultate:";
    s->check([&] {
        EXPECT_TRUE(label_at(*s, (1026 - 31 * 20) / 2, 62, heading, 4, YELLOW));
        EXPECT_TRUE(label_at(*s, (1026 - 104) / 2, 237, "Usor", 6, YELLOW));
        EXPECT_TRUE(label_at(*s, (1026 - 130) / 2, 423, "Mediu", 6, YELLOW));
        EXPECT_TRUE(label_at(*s, (1026 - 104) / 2, 609, "Greu", 6, YELLOW));
        EXPECT_TRUE(label_at(*s, 40, 701, "\xCEnapoi", 6, YELLOW));
    });
    s->key(27);
    EXPECT_EQ(alegere_dificultate(), 0);
    // Rows 133 apart, from each label's bottom to the next one's top.
    const LevelLayout l = level_layout(1026, 793);
    EXPECT_EQ(l.buttons[1].top - l.buttons[0].bottom, 133);
    EXPECT_EQ(l.buttons[2].top, 609);
}

struct ChoiceCase {
    int x, y;
    int32 result;
    // Where the chosen label stands and its size; it stays green.
    int left, top, size;
    const char* label;
};

TEST(MenuScreens, EachButtonGivesItsResult) {
    const ChoiceCase game_choice[] = {
        {400, 250, 1, 373, 211, 8, "Joc nou"},
        {300, 450, 2, 273, 422, 8, "Joc anterior"},
        {50, 720, 3, 40, 701, 6, "\xCEnapoi"},
    };
    for (const ChoiceCase& c : game_choice) {
        SCOPED_TRACE(c.label);
        auto s = open_screen(1026, 793);
        s->click(c.x, c.y);
        EXPECT_EQ(alegere_joc(), c.result);
        EXPECT_TRUE(label_at(*s, c.left, c.top, c.label, c.size, GREEN));
    }
    const ChoiceCase difficulty[] = {
        {470, 250, 1, 461, 237, 6, "Usor"},
        {460, 430, 2, 448, 423, 6, "Mediu"},
        {470, 620, 3, 461, 609, 6, "Greu"},
        {50, 720, 4, 40, 701, 6, "\xCEnapoi"},
    };
    for (const ChoiceCase& c : difficulty) {
        SCOPED_TRACE(c.label);
        auto s = open_screen(1026, 793);
        s->click(c.x, c.y);
        EXPECT_EQ(alegere_dificultate(), c.result);
        EXPECT_TRUE(label_at(*s, c.left, c.top, c.label, c.size, GREEN));
    }
}

TEST(GameChoiceScreen, EachLabelKeepsItsOwnSizeAcrossHovers) {
    auto s = open_screen(1026, 793);
    // From "Înapoi" straight onto "Joc anterior", then onto the far corner of
    // "Joc nou": each one left is yellow again, in its own size, and the next
    // one turns green without the pointer moving again.
    s->move(50, 720).move(300, 450);
    s->check([&] {
        EXPECT_TRUE(label_at(*s, 40, 701, "\xCEnapoi", 6, YELLOW));
        EXPECT_TRUE(label_at(*s, 273, 422, "Joc anterior", 8, GREEN));
    });
    s->move(373 + 280, 211 + 80);
    s->check([&] {
        EXPECT_TRUE(label_at(*s, 273, 422, "Joc anterior", 8, YELLOW));
        EXPECT_TRUE(label_at(*s, 373, 211, "Joc nou", 8, GREEN));
    });
    s->press();
    EXPECT_EQ(alegere_joc(), 1);
}

TEST(MenuScreens, TheClickThatLeavesAScreenDoesNotActOnTheNext) {
    auto s = open_screen(1026, 793);
    // (500, 250) is on "Joc nou" and on "Usor" alike.
    s->click(500, 250);
    ASSERT_EQ(alegere_joc(), 1);
    cleardevice();
    // The resting pointer lights "Usor" as soon as the screen is drawn.
    s->check([&] { EXPECT_TRUE(label_at(*s, 461, 237, "Usor", 6, GREEN)); });
    s->move(10, 10).key(27);
    EXPECT_EQ(alegere_dificultate(), 0);
    EXPECT_TRUE(label_at(*s, 461, 237, "Usor", 6, YELLOW));
}

}  // namespace
