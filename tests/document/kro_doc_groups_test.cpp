/*
 * Tests the setting groups of CKroDoc. Each grouped setter compares the new group with the current
 * one and copies it into the matching INI fields such as m_IntervalMin. It then tells each
 * registered observer once which group changed. SettingObservers hands out an integer token from
 * Add that Remove takes back, and the second test checks which observers run when the list changes
 * during Notify.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/kro_doc.h"

namespace lumo {
namespace {

TEST(SettingGroups, AWriteThatChangesAGroupTellsEachObserverOnceAndKeepsTheIniFields) {
    CKroDoc doc;
    std::vector<SettingGroup> heard;
    const int token = doc.Observers().Add([&](SettingGroup g) { heard.push_back(g); });

    TimeLapseSettings timer = doc.TimeLapse();
    timer.minutes = 5;
    timer.totalShots = 12;
    doc.SetTimeLapse(timer);
    doc.SetTimeLapse(timer);  // unchanged: nobody is told
    EXPECT_EQ(doc.m_IntervalMin, 5u);
    EXPECT_EQ(doc.m_TotalShots, 12u);

    ColourBalanceSettings balance = doc.ColourBalance();
    balance.on = true;
    balance.red = -10;
    doc.SetColourBalance(balance);
    EXPECT_EQ(doc.m_RGBOption, 1u);
    EXPECT_EQ(doc.m_RGBRed, -10);

    // Removing the token stops further calls: the shading write below still updates m_ShadingLevel
    // but adds nothing to heard.
    doc.Observers().Remove(token);
    doc.SetShading({true, true, 40});
    EXPECT_EQ(doc.m_ShadingLevel, 40);
    EXPECT_EQ(heard,
              (std::vector<SettingGroup>{SettingGroup::TimeLapse, SettingGroup::ColourBalance}));
}

TEST(SettingGroups, AnObserverRemovedWhileOthersAreToldIsNotCalled) {
    SettingObservers observers;
    int second = 0;
    int secondCalls = 0;
    int firstCalls = 0;
    observers.Add([&](SettingGroup) {
        ++firstCalls;
        observers.Remove(second);
        observers.Add([&](SettingGroup) { ++secondCalls; });  // hears the next change only
    });
    second = observers.Add([&](SettingGroup) { ++secondCalls; });
    observers.Notify(SettingGroup::All);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

}  // namespace
}  // namespace lumo
