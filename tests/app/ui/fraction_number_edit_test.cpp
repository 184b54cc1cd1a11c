/*
 * Tests for CFractionNumberEdit: how it filters text that is set or typed, how value() reads the
 * remaining fraction, and when enterReleased is emitted. The emission depends on an owner being
 * set and on the event loop running.
 */
#include "app/ui/fraction_number_edit.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace lumo {
namespace {

// Spaces, letters and any slash after the first are dropped, but the digits that follow are kept:
// "1/2/3" becomes "1/23".
TEST(FractionNumberEditTest, KeepsDigitsPointsAndTheFirstSlash) {
    CFractionNumberEdit edit;
    struct Case {
        const char* set;
        const char* shown;
    } cases[] = {
        {"1 / 2000", "1/2000"},     {"-1.5s", "-1.5"}, {"1/2/3", "1/23"}, {"abc", ""},
        {"60.000000", "60.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        edit.setText(QString::fromLatin1(c.set));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
    }
}

TEST(FractionNumberEditTest, TypedCharactersAreFilteredWhereTheCaretIs) {
    CFractionNumberEdit edit;
    edit.show();
    edit.setText(QStringLiteral("12"));
    // The caret sits between 1 and 2, so the 'x' is dropped and the slash lands in the middle:
    // "1/2", with the caret after it.
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, QStringLiteral("x/"));
    EXPECT_EQ(edit.text(), QStringLiteral("1/2"));
    EXPECT_EQ(edit.cursorPosition(), 2);
    QTest::keyClicks(&edit, QStringLiteral("/5"));  // a second slash is dropped
    EXPECT_EQ(edit.text(), QStringLiteral("1/52"));
}

TEST(FractionNumberEditTest, Values) {
    CFractionNumberEdit edit;
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1/2000", 0.0005}, {"1/", 1.0}, {"2/8", 0.25}, {"3", 3.0}, {"1/0", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(edit.value(), c.value);
    }
}

TEST(FractionNumberEditTest, EnterReleaseReachesOnlyAnOwnerAfterTheKeyEvent) {
    CFractionNumberEdit edit;
    edit.show();
    QSignalSpy spy(&edit, &CFractionNumberEdit::enterReleased);
    QTest::keyClick(&edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);

    QObject owner;
    edit.setOwner(&owner);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 0);  // posted, not called from inside the key event
    QApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
    // Return and Enter each count once, and the A key adds nothing, so two presses with an owner
    // give a count of 2.
    QTest::keyClick(&edit, Qt::Key_Enter);
    QTest::keyClick(&edit, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(spy.count(), 2);
}

}  // namespace
}  // namespace lumo
